// libFuzzer target: any bytes as the symbol catalogue, its files looked up in the game's content
// folder. Loading either refuses the catalogue with a CatalogueError or accepts one that holds
// together; any other exception escapes and counts as a crash, since loading names every fault.
// An accepted catalogue has no clip that holds itself, directly or through other clips: making
// such a clip would never end. (The clips are not made here: drawing every symbol of the game's
// catalogue takes seconds per input.)
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "fuzz/Check.h"
#include "runtime/content/Catalogue.h"

namespace {

using rt::content::Catalogue;

enum class Visit { Open, Done };

void walk(const Catalogue& catalogue, const std::string& name, std::map<std::string, Visit>& seen) {
    const auto [at, fresh] = seen.emplace(name, Visit::Open);
    if (!fresh) {
        check(at->second == Visit::Done, "no clip holds itself, directly or through others");
        return;
    }
    if (const rt::content::Symbol* symbol = catalogue.find(name)) {
        for (const rt::content::Frame& frame : symbol->frames)
            for (const rt::content::Placement& child : frame.children)
                if (!child.text)
                    walk(catalogue, child.symbol, seen);
    }
    at->second = Visit::Done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<Catalogue> catalogue;
    try {
        catalogue = Catalogue::parse(text, BMX_ASSETS_DIR, "catalogue.json");
    } catch (const rt::content::CatalogueError&) {
        return 0;
    }
    std::map<std::string, Visit> seen;
    for (const rt::content::Symbol& symbol : catalogue->symbols())
        walk(*catalogue, symbol.name, seen);
    return 0;
}

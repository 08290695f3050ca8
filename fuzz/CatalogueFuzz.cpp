// libFuzzer target: any bytes as the symbol catalogue, its files looked up in the game's content
// folder. Loading either refuses the catalogue with a CatalogueError or accepts one that holds
// together: every symbol it names can then be made, clips with all their children.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/content/Catalogue.h"
#include "runtime/content/SymbolLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<rt::content::Catalogue> catalogue;
    try {
        catalogue = rt::content::Catalogue::parse(text, BMX_ASSETS_DIR, "catalogue.json");
    } catch (const rt::content::CatalogueError&) {
        return 0;
    }
    // Any other exception escapes and is reported as a crash: loading names every fault.
    rt::content::SymbolLibrary library(*catalogue);
    for (const rt::content::Symbol& symbol : catalogue->symbols()) {
        if (symbol.kind != rt::content::SymbolKind::Sound && symbol.kind != rt::content::SymbolKind::Bitmap)
            library.create(symbol.name);
    }
    return 0;
}

// libFuzzer target: any bytes as a version-script reply. The reader must never crash, and what
// it accepts must hold together (scripts/fuzz.sh runs it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/app/ServerManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto cut = ServerManifest::cut(body);
    const auto manifest = ServerManifest::read(body);
    // A manifest is only ever read from a complete cut, which begins and ends with its tags.
    if (manifest && !cut)
        std::abort();
    if (cut && (cut->rfind("<manifest>", 0) != 0 || cut->size() < 21 ||
                cut->compare(cut->size() - 11, 11, "</manifest>") != 0))
        std::abort();
    if (manifest && manifest->hideAd != (manifest->xml.childText("hideAd") == "Yes"))
        std::abort();
    return 0;
}

/*
 * Fills code-backed display objects with their catalogue art, and forwards art preparation to the
 * shared symbol library.
 */
#include "game/app/symbolArt.h"

#include <memory>

#include "runtime/content/SymbolLibrary.h"
#include "runtime/display/MovieClip.h"

namespace symbolArt {

void populate(rt::DisplayObjectContainer& target, const std::string& symbol) {
    auto& library = rt::content::SymbolLibrary::shared();
    // A movie clip gets the catalogue entry built into it directly, and the sprite path below is
    // skipped.
    if (auto* clip = dynamic_cast<rt::MovieClip*>(&target)) {
        library.buildFromCatalogue(*clip, symbol);
        return;
    }
    auto art = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(library.create(symbol));
    // A symbol that creates nothing, or no container, leaves the target unchanged. So does one
    // whose container has no children.
    if (!art)
        return;
    // Moving a child out of the art clip removes it there, so always take the first one.
    while (art->numChildren() > 0)
        target.addChild(art->getChildAt(0));
}

void prepare(const std::vector<std::string>& symbols) {
    rt::content::SymbolLibrary::shared().prepare(symbols);
}

void finishPreparing() {
    rt::content::SymbolLibrary::shared().finishPreparing();
}

void finishPreparing(const std::vector<std::string>& symbols) {
    rt::content::SymbolLibrary::shared().finishPreparing(symbols);
}

}  // namespace symbolArt

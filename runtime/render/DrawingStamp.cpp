/*
 * Hashes the identity, buffer and version of every bitmap a drawing fills with. A cache keyed on
 * the drawing then sees fill pixels change while the commands stay the same.
 */
#include "runtime/render/DrawingStamp.h"

#include <variant>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"

namespace rt {

std::uint64_t fillsStamp(const Graphics& graphics) {
    std::uint64_t stamp = hashBasis;
    for (const auto& command : graphics.commands()) {
        if (const auto* fill = std::get_if<gfx::BeginBitmapFill>(&command); fill && fill->bitmap) {
            stamp = hashMix(stamp, reinterpret_cast<std::uintptr_t>(fill->bitmap.get()));
            // The buffer address covers the bitmap switching buffers, and the version covers
            // writes made in place.
            stamp = hashMix(stamp,
                            reinterpret_cast<std::uintptr_t>(fill->bitmap->sharedPixels().get()));
            stamp = hashMix(stamp, fill->bitmap->version());
        }
    }
    return stamp;
}

bool hasBitmapFill(const Graphics& graphics) {
    for (const auto& command : graphics.commands()) {
        if (std::holds_alternative<gfx::BeginBitmapFill>(command))
            return true;
    }
    return false;
}

}  // namespace rt

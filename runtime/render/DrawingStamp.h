#pragma once

#include <cstdint>

namespace rt {

class Graphics;

// One step of the FNV-1a hash the render caches build their keys with.
inline std::uint64_t hashMix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 1099511628211ull;
}
inline constexpr std::uint64_t hashBasis = 1469598103934665603ull;

// A stamp of the pixels a drawing's bitmap fills show: a fill's bitmap changes its pixels
// without changing the drawing's commands.
std::uint64_t fillsStamp(const Graphics& graphics);
bool hasBitmapFill(const Graphics& graphics);

}  // namespace rt

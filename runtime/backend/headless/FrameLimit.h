#pragma once

#include <cstdint>

namespace rt {

// The highest frame number a headless run takes, in input files, --frames and --screenshot: over
// nine hours at 30 fps. A larger one is a mistake that would keep a run going for ever.
inline constexpr std::uint64_t MAX_FRAME = 1'000'000;

}  // namespace rt

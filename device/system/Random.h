#pragma once

#include <cstdint>

namespace dev {

// Main thread: a uniform whole number from 0 to upperBound - 1 (0 when upperBound is 0), drawn
// from the runtime's seeded generator, so a headless run with the same seed draws the same.
std::uint32_t uniformRandom(std::uint32_t upperBound);

}  // namespace dev

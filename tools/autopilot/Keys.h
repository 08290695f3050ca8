#pragma once

#include <cstdint>

// The two keys a rider has.
namespace keys {
constexpr std::uint32_t JUMP = 38;   // Up arrow: a press jumps
constexpr std::uint32_t PEDAL = 32;  // space bar: the release sets the speed
}  // namespace keys

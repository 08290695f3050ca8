#pragma once

#include <cstdint>

#include "runtime/ui/Keyboard.h"

// The rider's two keys, as the play screen reads them and the on-screen arrows send them:
// pressing Up jumps, releasing Space pedals (the release sets the speed).
namespace riderKeys {
constexpr std::uint32_t JUMP = rt::Keyboard::UP;
constexpr std::uint32_t PEDAL = rt::Keyboard::SPACE;
}  // namespace riderKeys

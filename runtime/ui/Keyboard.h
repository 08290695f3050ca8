/*
 * Holds constant key codes and key locations, compared against the keyCode and keyLocation that
 * keyboard events report. Letters and digits take their ASCII codes, and the device keys take
 * values of their own.
 */
#pragma once

#include <cstdint>

namespace rt {

// Key codes as KeyboardEvent.keyCode reports them.
struct Keyboard {
    static constexpr std::uint32_t BACKSPACE = 8;
    static constexpr std::uint32_t TAB = 9;
    static constexpr std::uint32_t ENTER = 13;
    static constexpr std::uint32_t SHIFT = 16;
    static constexpr std::uint32_t CONTROL = 17;
    static constexpr std::uint32_t ALTERNATE = 18;
    static constexpr std::uint32_t ESCAPE = 27;
    static constexpr std::uint32_t SPACE = 32;
    static constexpr std::uint32_t PAGE_UP = 33;
    static constexpr std::uint32_t PAGE_DOWN = 34;
    static constexpr std::uint32_t END = 35;
    static constexpr std::uint32_t HOME = 36;
    static constexpr std::uint32_t LEFT = 37;
    static constexpr std::uint32_t UP = 38;
    static constexpr std::uint32_t RIGHT = 39;
    static constexpr std::uint32_t DOWN = 40;
    static constexpr std::uint32_t DELETE = 46;
    static constexpr std::uint32_t NUMBER_0 = 48;  // ... NUMBER_9 = 57
    static constexpr std::uint32_t A = 65;         // ... Z = 90
    // Letters follow A in order: L is 65 + 11 = 76, M is 77 and P is 80.
    static constexpr std::uint32_t L = 76;
    static constexpr std::uint32_t P = 80;
    static constexpr std::uint32_t M = 77;
    static constexpr std::uint32_t F1 = 112;
    // The device's back and menu keys.
    static constexpr std::uint32_t BACK = 0x01000016;
    static constexpr std::uint32_t MENU = 0x01000012;
};

// KeyboardEvent.keyLocation values.
struct KeyLocation {
    // Each keyLocation value is a small index from 0 to 3, separate from the key codes above.
    static constexpr std::uint32_t STANDARD = 0;
    static constexpr std::uint32_t LEFT = 1;
    static constexpr std::uint32_t RIGHT = 2;
    static constexpr std::uint32_t NUM_PAD = 3;
};

}  // namespace rt

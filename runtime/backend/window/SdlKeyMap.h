#pragma once

#include <cstdint>

namespace rt {

// A key as the game sees it: the display-list runtime's key code (Space 32, arrows 37-40,
// letters 65-90 ...) and the character it types (0 when it types none).
struct FlashKey {
    std::uint32_t keyCode = 0;
    std::uint32_t charCode = 0;
};

// Translates SDL keys (SDL_Keycode and SDL_Keymod values) to the game's key codes.
// A key the game has no code for gives keyCode 0.
class SdlKeyMap {
  public:
    static FlashKey translate(std::int32_t sdlKeycode, std::uint16_t sdlKeymod);
};

}  // namespace rt

/*
 * Checks rt::SdlKeyMap::translate, which turns an SDL keycode and modifier mask into a pair of a
 * game key code and a character code, by running every row of one table through it and comparing
 * both results.
 */
#include "runtime/backend/window/SdlKeyMap.h"

#include <SDL_keyboard.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>

namespace {

TEST(SdlKeyMap, TranslatesKeysToGameKeyCodesAndCharacters) {
    // One row: the SDL key and modifiers fed in, and the key code and character code expected
    // back, where a character code of 0 means the key types nothing.
    struct Case {
        SDL_Keycode sdl;
        Uint16 mod;
        std::uint32_t keyCode;
        std::uint32_t charCode;
    };
    // Letters report their upper-case code whatever the modifiers; Caps Lock and Shift cancel each
    // other, so q with both gives 'q'. Keypad digits have key codes of their own (96, 103) but
    // type the same digit, Delete types 127, and an unmapped key such as SDLK_APPLICATION yields 0
    // for both.
    const Case cases[] = {
        {SDLK_SPACE, KMOD_NONE, 32, 32},     {SDLK_LEFT, KMOD_NONE, 37, 0},
        {SDLK_UP, KMOD_NONE, 38, 0},         {SDLK_RIGHT, KMOD_NONE, 39, 0},
        {SDLK_DOWN, KMOD_NONE, 40, 0},       {SDLK_RETURN, KMOD_NONE, 13, 13},
        {SDLK_KP_ENTER, KMOD_NONE, 13, 13},  {SDLK_ESCAPE, KMOD_NONE, 27, 27},
        {SDLK_a, KMOD_NONE, 65, 'a'},        {SDLK_z, KMOD_LSHIFT, 90, 'Z'},
        {SDLK_q, KMOD_CAPS, 81, 'Q'},        {SDLK_q, KMOD_CAPS | KMOD_RSHIFT, 81, 'q'},
        {SDLK_0, KMOD_NONE, 48, '0'},        {SDLK_9, KMOD_NONE, 57, '9'},
        {SDLK_1, KMOD_SHIFT, 49, '!'},       {SDLK_KP_0, KMOD_NONE, 96, '0'},
        {SDLK_KP_7, KMOD_NONE, 103, '7'},    {SDLK_F1, KMOD_NONE, 112, 0},
        {SDLK_F12, KMOD_NONE, 123, 0},       {SDLK_LSHIFT, KMOD_NONE, 16, 0},
        {SDLK_RCTRL, KMOD_NONE, 17, 0},      {SDLK_BACKSPACE, KMOD_NONE, 8, 8},
        {SDLK_DELETE, KMOD_NONE, 46, 127},   {SDLK_SEMICOLON, KMOD_NONE, 186, ';'},
        {SDLK_SLASH, KMOD_SHIFT, 191, '?'},  {SDLK_KP_MINUS, KMOD_SHIFT, 109, '-'},
        {SDLK_APPLICATION, KMOD_NONE, 0, 0},
    };
    for (const auto& c : cases) {
        const auto key = rt::SdlKeyMap::translate(c.sdl, c.mod);
        // The SDL key name is streamed into each failure, so a failing row names itself.
        EXPECT_EQ(key.keyCode, c.keyCode) << SDL_GetKeyName(c.sdl);
        EXPECT_EQ(key.charCode, c.charCode) << SDL_GetKeyName(c.sdl);
    }
}

}  // namespace

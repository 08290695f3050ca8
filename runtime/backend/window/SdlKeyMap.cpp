/*
 * Turns SDL keycodes and modifier bits into the game's key and character codes. Letters, digits,
 * keypad digits and function keys are computed from their ranges. All other keys are looked up in
 * namedKeys, and Shift changes digit and punctuation characters through a US-layout pairing. Any
 * key not covered gives the zero FlashKey.
 */
#include "runtime/backend/window/SdlKeyMap.h"

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include <cstring>

namespace rt {

namespace {

struct Named {
    SDL_Keycode sdl;
    std::uint32_t keyCode;
    std::uint32_t charCode;
};

// Left and right variants of Shift, Ctrl and Alt share one key code, and keys that type nothing
// have charCode 0.
constexpr Named namedKeys[] = {
    {SDLK_BACKSPACE, 8, 8},
    {SDLK_TAB, 9, 9},
    {SDLK_RETURN, 13, 13},
    {SDLK_KP_ENTER, 13, 13},
    {SDLK_LSHIFT, 16, 0},
    {SDLK_RSHIFT, 16, 0},
    {SDLK_LCTRL, 17, 0},
    {SDLK_RCTRL, 17, 0},
    {SDLK_LALT, 18, 0},
    {SDLK_RALT, 18, 0},
    {SDLK_PAUSE, 19, 0},
    {SDLK_CAPSLOCK, 20, 0},
    {SDLK_ESCAPE, 27, 27},
    {SDLK_SPACE, 32, 32},
    {SDLK_PAGEUP, 33, 0},
    {SDLK_PAGEDOWN, 34, 0},
    {SDLK_END, 35, 0},
    {SDLK_HOME, 36, 0},
    {SDLK_LEFT, 37, 0},
    {SDLK_UP, 38, 0},
    {SDLK_RIGHT, 39, 0},
    {SDLK_DOWN, 40, 0},
    {SDLK_INSERT, 45, 0},
    {SDLK_DELETE, 46, 127},
    {SDLK_KP_MULTIPLY, 106, '*'},
    {SDLK_KP_PLUS, 107, '+'},
    {SDLK_KP_MINUS, 109, '-'},
    {SDLK_KP_PERIOD, 110, '.'},
    {SDLK_KP_DIVIDE, 111, '/'},
    {SDLK_NUMLOCKCLEAR, 144, 0},
    {SDLK_SCROLLLOCK, 145, 0},
    {SDLK_SEMICOLON, 186, ';'},
    {SDLK_EQUALS, 187, '='},
    {SDLK_COMMA, 188, ','},
    {SDLK_MINUS, 189, '-'},
    {SDLK_PERIOD, 190, '.'},
    {SDLK_SLASH, 191, '/'},
    {SDLK_BACKQUOTE, 192, '`'},
    {SDLK_LEFTBRACKET, 219, '['},
    {SDLK_BACKSLASH, 220, '\\'},
    {SDLK_RIGHTBRACKET, 221, ']'},
    {SDLK_QUOTE, 222, '\''},
};

// Characters typed with Shift on a US layout, for the unshifted characters that have one.
char shifted(char c) {
    static constexpr const char* plain = "1234567890-=[]\\;',./`";
    static constexpr const char* upper = "!@#$%^&*()_+{}|:\"<>?~";
    // strchr also matches the terminator when c is '\0'; the c test sends that case to the plain
    // return. Example: '1' sits at index 0 and gives '!', and ';' gives ':'.
    if (const char* at = std::strchr(plain, c); at && c)
        return upper[at - plain];
    return c;
}

}  // namespace

FlashKey SdlKeyMap::translate(std::int32_t sdlKeycode, std::uint16_t sdlKeymod) {
    const bool shift = (sdlKeymod & KMOD_SHIFT) != 0;
    const bool caps = (sdlKeymod & KMOD_CAPS) != 0;
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        const auto offset = static_cast<std::uint32_t>(sdlKeycode - SDLK_a);
        // Shift and Caps Lock cancel each other: with both held, SDLK_c gives key 67 and char 'c';
        // with only one of them, it gives 'C'.
        return {65 + offset, (shift != caps ? 'A' : 'a') + offset};
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        // SDL keycodes for digits are their ASCII characters, so the key code is the character
        // itself; with Shift, the 2 key types '@'.
        const char c = static_cast<char>(sdlKeycode);
        return {static_cast<std::uint32_t>(c),
                static_cast<std::uint32_t>(static_cast<unsigned char>(shift ? shifted(c) : c))};
    }
    if (sdlKeycode >= SDLK_KP_1 && sdlKeycode <= SDLK_KP_9) {
        const auto digit = static_cast<std::uint32_t>(sdlKeycode - SDLK_KP_1 + 1);
        // Example: SDLK_KP_3 gives key 99 and char '3'. KP_0 follows KP_9 in SDL's order, so it
        // falls outside this range and is handled next.
        return {96 + digit, '0' + digit};
    }
    if (sdlKeycode == SDLK_KP_0)
        return {96, '0'};
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) {
        // F1 gives 112 and F12 gives 123; F13 to F15 continue at 124 to 126, and none of them
        // types a character.
        return {112 + static_cast<std::uint32_t>(sdlKeycode - SDLK_F1), 0};
    }
    if (sdlKeycode >= SDLK_F13 && sdlKeycode <= SDLK_F15) {
        return {124 + static_cast<std::uint32_t>(sdlKeycode - SDLK_F13), 0};
    }
    for (const auto& key : namedKeys) {
        if (key.sdl != sdlKeycode)
            continue;
        std::uint32_t charCode = key.charCode;
        // Only the table's punctuation entries have key codes from 186 up, so Shift turns ';' into
        // ':' there but leaves keypad characters such as '*' alone.
        if (shift && key.keyCode >= 186) {  // punctuation keys only
            charCode = static_cast<unsigned char>(shifted(static_cast<char>(charCode)));
        }
        return {key.keyCode, charCode};
    }
    return {};
}

}  // namespace rt

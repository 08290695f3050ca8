#pragma once

#include <SDL.h>

// Queues a left-button press or release (SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP) at a window
// point, as the window backend receives a player's click.
inline void pushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

/*
 * Holds SDL's video and event subsystems open from construction to destruction, and throws
 * WindowError when no real display is available.
 */
#include "runtime/backend/window/SdlVideo.h"

#include <SDL.h>

#include <string>

namespace rt {

SdlVideo::SdlVideo() {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // A non-empty SDL_VIDEODRIVER counts as an explicit choice; it skips the display check and
    // lets the offscreen or dummy drivers through below.
    const bool chosen = requested && *requested;
    auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    if (!chosen && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        throw WindowError("cannot open a window: no display found (DISPLAY is not set)");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw WindowError(std::string("cannot open a window: ") + SDL_GetError());
    }
    // Without a display SDL falls back to drivers that show nothing; only use them on request.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !chosen) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError("cannot open a window: no display found");
    }
}

SdlVideo::~SdlVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::optional<PixelSize> SdlVideo::desktopSize() const {
    SDL_DisplayMode mode;
    // A failed query or a non-positive size gives nothing, and desktopFit then keeps scale 1.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return std::nullopt;
    return PixelSize{mode.w, mode.h};
}

}  // namespace rt

#include "runtime/backend/window/SdlWindow.h"

#include <SDL.h>

namespace rt {

SdlWindow::SdlWindow(const std::string& title, int frameWidth, int frameHeight)
    : frameWidth_(frameWidth), frameHeight_(frameHeight) {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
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
    // Smooth stretching of the finished frame.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               frameWidth, frameHeight, SDL_WINDOW_RESIZABLE);
    if (window_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (window_ && !renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, frameWidth, frameHeight);
    }
    if (!texture_) {
        std::string reason = SDL_GetError();
        release();
        throw WindowError("cannot open a window: " + reason);
    }
}

SdlWindow::~SdlWindow() {
    release();
}

void SdlWindow::release() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::present(const std::uint8_t* pixels, int stride) {
    SDL_UpdateTexture(texture_, nullptr, pixels, stride);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);  // stretched to the whole window
    SDL_RenderPresent(renderer_);
}

void SdlWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

double SdlWindow::desktopFit(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 1.0;
    SDL_DisplayMode mode;
    double fit = 1.0;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        // A tenth of the desktop is left for the title bar and panels.
        const double roomW = mode.w * 0.9;
        const double roomH = mode.h * 0.9;
        fit = 0.5;
        for (double scale : {2.0, 1.5, 1.0, 0.75}) {
            if (width * scale <= roomW && height * scale <= roomH) {
                fit = scale;
                break;
            }
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fit;
}

void SdlWindow::windowToFrame(int windowX, int windowY, double& frameX, double& frameY) const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    frameX = w > 0 ? windowX * static_cast<double>(frameWidth_) / w : windowX;
    frameY = h > 0 ? windowY * static_cast<double>(frameHeight_) / h : windowY;
}

std::uint32_t SdlWindow::windowId() const {
    return SDL_GetWindowID(window_);
}

}  // namespace rt

/*
 * Shows finished frames in a resizable SDL window: each present uploads the pixels into a
 * streaming ARGB texture of frame size and stretches it over the whole window. The constructor
 * builds the window, renderer and texture in turn; if any step fails, it releases what was made
 * and throws. Full screen goes through the window manager when fullscreenManaged reports one.
 * Otherwise the window itself is resized, borderless, over its display.
 */
#include "runtime/backend/window/SdlWindow.h"

#include <algorithm>

#include <SDL.h>

#include "runtime/backend/window/FullscreenManager.h"

namespace rt {

SdlWindow::SdlWindow(const SdlVideo& /*video*/, const std::string& title, PixelSize frame)
    : frame_(frame) {
    // Smooth stretching of the finished frame.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               frame.width, frame.height, SDL_WINDOW_RESIZABLE);
    if (window_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // An accelerated renderer is tried first; without one, the software renderer still lets frames
    // be shown.
    if (window_ && !renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
    }
    if (!texture_) {
        // The error text is taken before release, so that it describes the failed creation step.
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
    // Nulling the handles makes a second release do nothing.
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlWindow::present(const std::uint8_t* pixels, int stride) {
    SDL_UpdateTexture(texture_, nullptr, pixels, stride);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);  // stretched to the whole window
    SDL_RenderPresent(renderer_);
    ++presents_;
}

bool SdlWindow::hidden() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void SdlWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (fullscreenManaged(window_)) {
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // Nobody would act on a full-screen request (SDL would then draw for a display-sized window
    // that is still small): the window covers the display itself, without a border.
    if (fullscreen_) {
        // The windowed position and size are saved here so that leaving full screen can restore
        // them.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect display{0, 0, windowed_.w, windowed_.h};
        // A negative display index falls back to display 0; if the bounds query fails, display
        // keeps the window's own size at the origin.
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

void SdlWindow::windowToFrame(int windowX, int windowY, double& frameX, double& frameY) const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Example: with a 320-wide frame in a 640-wide window, window x 100 gives frame x 50; a zero
    // window size leaves the coordinates unscaled.
    frameX = w > 0 ? windowX * static_cast<double>(frame_.width) / w : windowX;
    frameY = h > 0 ? windowY * static_cast<double>(frame_.height) / h : windowY;
}

std::uint32_t SdlWindow::windowId() const {
    return SDL_GetWindowID(window_);
}

}  // namespace rt

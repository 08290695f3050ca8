#pragma once

#include <cstdint>
#include <string>

#include "runtime/backend/window/SdlVideo.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace rt {

// A resizable SDL window that shows a fixed-size ARGB32 frame stretched to the whole window
// (exact fit). It opens at the frame's size. The frame is uploaded once per present into a
// streaming texture and scaled by the GPU or SDL's software renderer, so the scene is only ever
// drawn at its own size.
class SdlWindow {
  public:
    // `video` must outlive the window. Throws WindowError naming SDL's reason.
    SdlWindow(const SdlVideo& video, const std::string& title, PixelSize frame);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // pixels: frame().height rows of frame().width native-endian 0xAARRGGBB words, `stride`
    // bytes apart.
    void present(const std::uint8_t* pixels, int stride);
    // Full screen shows the whole frame over the whole display, with or without a window
    // manager.
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Minimised or hidden: nothing of it can be seen.
    bool hidden() const;
    // How many frames have been presented (tests see what reaches the screen).
    std::uint64_t presents() const { return presents_; }

    PixelSize frame() const { return frame_; }
    // Converts a window pixel position to frame coordinates (undoing the stretch).
    void windowToFrame(int windowX, int windowY, double& frameX, double& frameY) const;
    std::uint32_t windowId() const;

  private:
    void release();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    PixelSize frame_;
    bool fullscreen_ = false;
    // Where the window was before it covered the display by itself.
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;
    std::uint64_t presents_ = 0;
};

}  // namespace rt

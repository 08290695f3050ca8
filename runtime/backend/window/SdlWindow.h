#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace rt {

// The window could not be opened (no display, no video driver).
class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A resizable SDL window that shows a fixed-size ARGB32 frame stretched to the whole window
// (exact fit). The frame is uploaded once per present into a streaming texture and scaled by
// the GPU or SDL's software renderer, so the scene is only ever drawn at its own size.
class SdlWindow {
  public:
    // Throws WindowError naming SDL's reason.
    SdlWindow(const std::string& title, int frameWidth, int frameHeight);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // pixels: frameHeight rows of frameWidth native-endian 0xAARRGGBB words, `stride` bytes apart.
    void present(const std::uint8_t* pixels, int stride);
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    // The largest of a few scales (2, 1.5, 1, 0.75, 0.5) at which a frame of this size fits the
    // desktop with a margin; 1 when the desktop cannot be asked.
    static double desktopFit(int width, int height);

    // Converts a window pixel position to frame coordinates (undoing the stretch).
    void windowToFrame(int windowX, int windowY, double& frameX, double& frameY) const;
    std::uint32_t windowId() const;

  private:
    void release();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int frameWidth_;
    int frameHeight_;
    bool fullscreen_ = false;
};

}  // namespace rt

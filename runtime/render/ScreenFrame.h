#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>

#include "runtime/render/CairoPtr.h"

namespace rt {

class ScreenOverlay;

// A simulated device's screen as one picture of a fixed pixel size: the stage's finished frame
// stretched exact-fit over all of it (aspect not kept), and the overlay's views drawn over it
// in screen points.
class ScreenFrame {
  public:
    ScreenFrame(int widthPixels, int heightPixels);
    ScreenFrame(const ScreenFrame&) = delete;
    ScreenFrame& operator=(const ScreenFrame&) = delete;

    // stage: the rendered stage frame (any size).
    void compose(cairo_surface_t* stage, ScreenOverlay& overlay);

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_.get(); }
    const std::uint8_t* pixels() const;
    int stride() const;
    // Throws std::runtime_error naming the path when the file cannot be written.
    void writePng(const std::filesystem::path& path) const;

  private:
    int width_;
    int height_;
    CairoSurfacePtr surface_;
    CairoContextPtr cr_;
};

}  // namespace rt

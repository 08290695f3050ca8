#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "device/ui/Geometry.h"

namespace dev {

// A decoded picture (PNG or JPEG) ready to draw. A value: copies share the same pixels, which
// never change. `scale` is the number of pixels per point (2 for "@2x" art).
class Image {
  public:
    Image() = default;

    // Empty when the bytes are not a picture gdk-pixbuf can read.
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes, double scale = 1.0);
    // Empty when the file cannot be read or decoded. A name ending in "@2x" before its
    // extension has a scale of 2.
    static std::optional<Image> fromFile(const std::filesystem::path& file);

    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return scale_; }
    // The size in points.
    Size size() const;
    // ARGB32, premultiplied; null for a default-made image.
    cairo_surface_t* surface() const { return surface_.get(); }

  private:
    std::shared_ptr<cairo_surface_t> surface_;
    double scale_ = 1.0;
};

}  // namespace dev

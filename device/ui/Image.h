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

    // The largest picture decoded, checked in its header before any pixel memory is taken:
    // 8191 pixels a side and 16,777,215 pixels in all (64 MB of pixels).
    static constexpr int maxSide = 8191;
    static constexpr long long maxPixels = 16'777'215;
    // The most decoding work a JPEG may take. gdk-pixbuf makes every pixel again after each scan
    // of a progressive picture, so a few bytes of scans repeated over a large picture cost
    // minutes. Encoders write up to 10 scans for a colour picture (18 for four components): far
    // more scans than that are no picture, and the work allowed is that of the largest picture
    // with twice the scans of a colour one.
    static constexpr int maxScans = 100;
    static constexpr long long maxScanPixels = 20 * maxPixels;
    // The largest picture file read.
    static constexpr std::size_t maxFileBytes = 16 * 1024 * 1024;

    // Empty when the bytes are not a whole PNG or Huffman-coded JPEG picture (damaged, cut short,
    // a PNG whose data ends before its last row, or beyond the bounds above).
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes, double scale = 1.0);
    // Empty when the file is not a regular file of at most maxFileBytes, or cannot be read or
    // decoded. A name ending in "@2x" before its extension has a scale of 2.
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

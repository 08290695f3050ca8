#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>

// A PNG file read for its pixels, as the tests check screenshots. Header only: a suite that
// uses it links cairo.
class PngImage {
  public:
    explicit PngImage(const std::filesystem::path& file)
        : surface_(cairo_image_surface_create_from_png(file.c_str())) {
        cairo_surface_flush(surface_);
    }
    ~PngImage() { cairo_surface_destroy(surface_); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    // False when the file could not be read as a PNG: then it has no pixels.
    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    // The pixel as cairo holds it: 0xAARRGGBB.
    std::uint32_t pixel(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    // The mean of the pixel's red, green and blue (0-255).
    double brightness(int x, int y) const {
        const std::uint32_t p = pixel(x, y);
        return (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3.0;
    }
    bool samePixels(const PngImage& other) const {
        const std::ptrdiff_t bytes =
            static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(surface_)) * height();
        return std::equal(cairo_image_surface_get_data(surface_),
                          cairo_image_surface_get_data(surface_) + bytes,
                          cairo_image_surface_get_data(other.surface_));
    }

  private:
    cairo_surface_t* surface_;
};

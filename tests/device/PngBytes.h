#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace device_test {

// The surface as a PNG file's bytes, as the program keeps the icons of its store items.
inline std::vector<std::uint8_t> pngBytes(cairo_surface_t* surface) {
    std::vector<std::uint8_t> bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* out, const unsigned char* data, unsigned int length) {
            auto& v = *static_cast<std::vector<std::uint8_t>*>(out);
            v.insert(v.end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

// A square picture `side` pixels wide that `draw` paints, as PNG bytes (an item's icon).
inline std::vector<std::uint8_t> drawnPng(int side, const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    std::vector<std::uint8_t> bytes = pngBytes(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

}  // namespace device_test

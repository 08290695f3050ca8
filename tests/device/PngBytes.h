#pragma once

#include <cairo.h>

#include <cstdint>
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

}  // namespace device_test

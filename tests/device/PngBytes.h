#pragma once

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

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

// The picture encoded as `type` ("png", "jpeg").
inline std::vector<std::uint8_t> savedPixbuf(GdkPixbuf* pixbuf, const char* type) {
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    g_free(buffer);
    return bytes;
}

// A width x height picture of varied pixels (so that it does not compress to nothing), encoded
// as `type`.
inline std::vector<std::uint8_t> encodedNoise(const char* type, int width, int height) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            pixels[y * stride + x] =
                static_cast<guchar>((unsigned(x) * 7919u + unsigned(y) * 104729u) >> 3);
    std::vector<std::uint8_t> bytes = savedPixbuf(pixbuf, type);
    g_object_unref(pixbuf);
    return bytes;
}

}  // namespace device_test

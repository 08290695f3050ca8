/*
 * Allocates cairo-compatible premultiplied pixel storage and converts single pixels between
 * straight and premultiplied ARGB, rounding to nearest.
 */
#include "runtime/display/PixelBuffer.h"

#include <cairo.h>

namespace rt {

// The word count comes from cairo's stride rather than width, so the buffer matches a surface of
// that stride.
PixelBuffer::PixelBuffer(int width, int height, std::uint32_t premultipliedColor)
    : width_(width),
      height_(height),
      stride_(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)),
      words_(static_cast<std::size_t>(stride_ / 4) * static_cast<std::size_t>(height),
             premultipliedColor) {}

std::uint32_t PixelBuffer::premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    if (a == 0)
        return 0;
    // Rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) |
           mul(argb & 0xFF);
}

std::uint32_t PixelBuffer::unpremultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 255)
        return p;
    if (a == 0)
        return 0;
    auto div = [a](std::uint32_t c) {
        // Rounded division, capped at 255 for channels above their alpha: channel 100 at alpha 128
        // gives (25500 + 64) / 128 = 199.
        std::uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
}

}  // namespace rt

#include "runtime/render/TextImageCache.h"

#include <cmath>
#include <cstring>

namespace rt {

namespace {

// Frames an unused image is kept.
constexpr std::uint64_t textKeepFrames = 60;
constexpr std::size_t textMaxImages = 256;
// Boxes larger than this (frame pixels per side) are drawn directly.
constexpr double textMaxSide = 1024.0;

void appendBits(std::string& key, double value) {
    char bits[sizeof value];
    std::memcpy(bits, &value, sizeof value);
    key.append(bits, sizeof bits);
}

}  // namespace

std::string TextImageCache::keyOf(const TextBox& box, const Matrix& device, double alpha) {
    std::string key;
    key.reserve(box.text.size() + box.font.size() + 128);
    for (double v : {device.a, device.b, device.c, device.d, device.tx - std::floor(device.tx),
                     device.ty - std::floor(device.ty), alpha, box.sizePx, box.leading, box.width,
                     box.height, static_cast<double>(box.color)}) {
        appendBits(key, v);
    }
    key += static_cast<char>((box.bold ? 1 : 0) | (box.italic ? 2 : 0) | (box.wordWrap ? 4 : 0) |
                             static_cast<int>(box.align) << 3);
    key += box.font;
    key += '\0';
    key += box.text;
    return key;
}

TextImageCache::TextImageCache() : images_(textKeepFrames, textMaxImages) {}

bool TextImageCache::draw(cairo_t* cr, const TextBox& box, const Matrix& device, double alpha,
                          const PixelImage::Paint& paint) {
    std::string key = keyOf(box, device, alpha);
    const double originX = std::floor(device.tx);
    const double originY = std::floor(device.ty);

    const PixelImage* image = images_.find(key);
    if (!image) {
        if (!images_.askedAgain(key) || images_.full())
            return false;
        // The box placed at its position within a pixel, relative to its whole-pixel origin; the
        // text is clipped to the box, so the box's frame bounds hold every pixel it draws.
        Matrix local = device;
        local.tx -= originX;
        local.ty -= originY;
        const Rectangle bounds = local.transformRect(Rectangle(0, 0, box.width, box.height));
        if (bounds.width > textMaxSide || bounds.height > textMaxSide)
            return false;
        const int left = static_cast<int>(std::floor(bounds.x)) - 1;
        const int top = static_cast<int>(std::floor(bounds.y)) - 1;
        const int w = static_cast<int>(std::ceil(bounds.right())) + 1 - left;
        const int h = static_cast<int>(std::ceil(bounds.bottom())) + 1 - top;
        image = &images_.add(std::move(key), PixelImage::paint(left, top, w, h, local, paint));
    }
    image->paste(cr, originX, originY);
    return true;
}

}  // namespace rt

#include "runtime/render/TextImageCache.h"

#include <cmath>
#include <cstring>

#include "runtime/render/CairoState.h"

namespace rt {

namespace {

// Frames an unused image is kept.
constexpr std::uint64_t textKeepFrames = 60;
constexpr std::size_t textMaxImages = 256;
// Boxes larger than this (frame pixels per side) are drawn directly.
constexpr double textMaxSide = 1024.0;
// Pixels the glyphs' images may reach beyond the ink pango reports (antialiasing, glyphs placed
// at whole pixels).
constexpr double inkSpill = 3.0;

// The image's pixels around the box placed at its position within a pixel, relative to its
// whole-pixel origin (the text is clipped to the box, so the box holds every pixel it draws);
// false when the box is too large to keep.
bool imageBox(const TextBox& box, const Matrix& local, int& left, int& top, int& w, int& h) {
    const Rectangle bounds = local.transformRect(Rectangle(0, 0, box.width, box.height));
    if (bounds.width > textMaxSide || bounds.height > textMaxSide)
        return false;
    left = static_cast<int>(std::floor(bounds.x)) - 1;
    top = static_cast<int>(std::floor(bounds.y)) - 1;
    w = static_cast<int>(std::ceil(bounds.right())) + 1 - left;
    h = static_cast<int>(std::ceil(bounds.bottom())) + 1 - top;
    return true;
}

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

TextImageCache::TextImageCache()
    : images_(textKeepFrames, textMaxImages), coverages_(textKeepFrames, textMaxImages) {}

bool TextImageCache::draw(cairo_t* cr, TextPainter& painter, const TextBox& box,
                          const Matrix& device, double alpha) {
    const double originX = std::floor(device.tx);
    const double originY = std::floor(device.ty);
    Matrix local = device;
    local.tx -= originX;
    local.ty -= originY;
    const PixelImage* image =
        images_.findOrMake(keyOf(box, device, alpha), [&]() -> std::optional<PixelImage> {
            int left, top, w, h;
            if (!imageBox(box, local, left, top, w, h))
                return std::nullopt;
            auto paint = [&](cairo_t* target, const Matrix& m) {
                cairo_save(target);
                setCairoMatrix(target, m);
                painter.paint(target, box, alpha);
                cairo_restore(target);
            };
            return PixelImage::paint(left, top, w, h, local, paint);
        });
    if (!image)
        return alpha < 1.0 && drawThroughCoverage(cr, painter, box, device, alpha);
    image->paste(cr, originX, originY);
    return true;
}

bool TextImageCache::drawThroughCoverage(cairo_t* cr, TextPainter& painter, const TextBox& box,
                                         const Matrix& device, double alpha) {
    TextBox uncoloured = box;
    uncoloured.color = 0;
    const Coverage* coverage = coverages_.findOrMake(keyOf(uncoloured, device, 1.0), [&] {
        return std::optional<Coverage>(makeCoverage(cr, painter, box, device));
    });
    if (!coverage || !coverage->surface)
        return false;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setSourceColor(cr, box.color, alpha);
    cairo_mask_surface(cr, coverage->surface.get(), std::floor(device.tx) + coverage->dx,
                       std::floor(device.ty) + coverage->dy);
    cairo_restore(cr);
    return true;
}

TextImageCache::Coverage TextImageCache::makeCoverage(cairo_t* cr, TextPainter& painter,
                                                      const TextBox& box, const Matrix& device) {
    // Only where the box's clip cuts no glyph: drawn directly, the clip would then apply to the
    // colour and the coverage together. Judged upright, where boxes map to boxes.
    Coverage coverage;
    if (device.b != 0.0 || device.c != 0.0)
        return coverage;
    const auto ink = painter.inkBounds(cr, box);
    if (!ink)
        return coverage;
    const Rectangle clip = device.transformRect(Rectangle(0, 0, box.width, box.height));
    const Rectangle inked = device.transformRect(*ink);
    if (inked.x - inkSpill < clip.x || inked.y - inkSpill < clip.y ||
        inked.right() + inkSpill > clip.right() || inked.bottom() + inkSpill > clip.bottom()) {
        return coverage;
    }
    Matrix local = device;
    local.tx -= std::floor(device.tx);
    local.ty -= std::floor(device.ty);
    int left, top, w, h;
    if (!imageBox(box, local, left, top, w, h))
        return coverage;
    coverage.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    coverage.dx = left;
    coverage.dy = top;
    CairoContextPtr target(cairo_create(coverage.surface.get()));
    // Added glyph by glyph, as cairo gathers overlapping glyphs' coverage before compositing.
    cairo_set_operator(target.get(), CAIRO_OPERATOR_ADD);
    setCairoMatrix(target.get(),
                   Matrix(local.a, local.b, local.c, local.d, local.tx - left, local.ty - top));
    painter.paint(target.get(), box, 1.0);
    target.reset();
    cairo_surface_flush(coverage.surface.get());
    return coverage;
}

}  // namespace rt

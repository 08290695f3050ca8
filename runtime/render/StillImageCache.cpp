#include "runtime/render/StillImageCache.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "runtime/display/Graphics.h"
#include "runtime/render/DrawingStamp.h"
#include "runtime/render/FrameSurface.h"

namespace rt {

namespace {

// Frames an unused image is kept: a button that blinks or a bar that comes and goes.
constexpr std::uint64_t stillKeepFrames = 30;
// At most a quarter of the frame each, so the images (and the same blended over the frame's
// backdrop) together stay within a few frames' memory.
constexpr std::size_t maxStillImages = 64;
constexpr int stillMaxAreaDivisor = 4;
// Pixels around the drawing's box its antialiased edges may touch.
constexpr double stillEdgeMargin = 2.0;

}  // namespace

std::size_t StillImageCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = hashBasis;
    h = hashMix(h, reinterpret_cast<std::uintptr_t>(k.drawing));
    h = hashMix(h, k.version);
    h = hashMix(h, k.fills);
    for (double v :
         {k.device.a, k.device.b, k.device.c, k.device.d, k.device.tx, k.device.ty, k.alpha}) {
        h = hashMix(h, std::bit_cast<std::uint64_t>(v));
    }
    h = hashMix(h, k.backdrop);
    return static_cast<std::size_t>(h);
}

StillImageCache::StillImageCache(int frameWidth, int frameHeight)
    : frameWidth_(frameWidth),
      frameHeight_(frameHeight),
      scratch_(makeFrameSurface(frameWidth, frameHeight)),
      images_(stillKeepFrames, maxStillImages) {}

bool StillImageCache::draw(cairo_t* cr, const Graphics& graphics, const Rectangle& reach,
                           const Matrix& device, double alpha, const PixelImage::Paint& paint,
                           const Backdrop* backdrop, const DrawnArea& drawn) {
    // Inside a translucent group the target's pixel grid starts elsewhere than the frame's.
    if (cairo_get_group_target(cr) != cairo_get_target(cr) || !hasBitmapFill(graphics))
        return false;
    Key key{&graphics, graphics.version(), fillsStamp(graphics), device, alpha};
    if (const PixelImage* image = images_.find(key)) {
        if (!backdrop || !image->surface) {
            image->paste(cr, 0, 0);
            return true;
        }
        // Row by row of the drawn area's cells: from the image blended over the backdrop where
        // nothing else has been drawn yet (made when first needed), else from the image.
        const PixelImage* blended = nullptr;
        auto pasteRows = [&](bool overSky, int from, int to) {
            if (overSky && !blended)
                blended = &overBackdrop(key, *image, *backdrop);
            (overSky ? *blended : *image).paste(cr, 0, 0, from, to);
        };
        const int width = cairo_image_surface_get_width(image->surface.get());
        const int bottom = image->dy + cairo_image_surface_get_height(image->surface.get());
        constexpr int rows = DrawnArea::cellSize;
        int from = image->dy;
        bool fromOverSky = false;
        for (int y = image->dy; y < bottom;) {
            const int next = std::min(bottom, (y / rows + 1) * rows);
            const bool untouched = drawn.untouched(Rectangle(image->dx, y, width, next - y));
            if (y == image->dy) {
                fromOverSky = untouched;
            } else if (untouched != fromOverSky) {
                pasteRows(fromOverSky, from, y);
                from = y;
                fromOverSky = untouched;
            }
            y = next;
        }
        pasteRows(fromOverSky, from, bottom);
        return true;
    }
    if (!images_.askedAgain(key) || images_.full())
        return false;
    const Rectangle box = device.transformRect(reach);
    const int left = std::max(0, static_cast<int>(std::floor(box.x - stillEdgeMargin)));
    const int top = std::max(0, static_cast<int>(std::floor(box.y - stillEdgeMargin)));
    const int right =
        std::min(frameWidth_, static_cast<int>(std::ceil(box.right() + stillEdgeMargin)));
    const int bottom =
        std::min(frameHeight_, static_cast<int>(std::ceil(box.bottom() + stillEdgeMargin)));
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0 || w * h > frameWidth_ * frameHeight_ / stillMaxAreaDivisor)
        return false;
    PixelImage image = PixelImage::cut(scratch_.get(), left, top, w, h, device, paint);
    images_.add(std::move(key), std::move(image)).paste(cr, 0, 0);
    return true;
}

const PixelImage& StillImageCache::overBackdrop(const Key& key, const PixelImage& image,
                                                const Backdrop& over) {
    Key blended = key;
    blended.backdrop = over.stamp;
    if (const PixelImage* kept = images_.find(blended))
        return *kept;
    // The backdrop's pixels where the image goes, then the image pasted over them as it would
    // be over the frame: the pixels the frame gets, now opaque and copied.
    const int w = image.surface ? cairo_image_surface_get_width(image.surface.get()) : 0;
    const int h = image.surface ? cairo_image_surface_get_height(image.surface.get()) : 0;
    if (w == 0 || h == 0 || images_.full())
        return image;
    auto paint = [&](cairo_t* cr, const Matrix&) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, over.surface, over.x - image.dx, over.y - image.dy);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        image.bands.paste(cr, image.surface.get(), 0, 0);
    };
    return images_.add(blended, PixelImage::paint(image.dx, image.dy, w, h, Matrix(), paint));
}

}  // namespace rt

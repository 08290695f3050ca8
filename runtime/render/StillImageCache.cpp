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
// At most a quarter of the frame each, so the images together stay within a few frames' memory.
constexpr std::size_t maxStillImages = 32;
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
    return static_cast<std::size_t>(h);
}

StillImageCache::StillImageCache(int frameWidth, int frameHeight)
    : frameWidth_(frameWidth),
      frameHeight_(frameHeight),
      scratch_(makeFrameSurface(frameWidth, frameHeight)),
      images_(stillKeepFrames, maxStillImages) {}

bool StillImageCache::draw(cairo_t* cr, const Graphics& graphics, const Rectangle& reach,
                           const Matrix& device, double alpha, const PixelImage::Paint& paint) {
    // Inside a translucent group the target's pixel grid starts elsewhere than the frame's.
    if (cairo_get_group_target(cr) != cairo_get_target(cr) || !hasBitmapFill(graphics))
        return false;
    Key key{&graphics, graphics.version(), fillsStamp(graphics), device, alpha};
    if (const PixelImage* image = images_.find(key)) {
        image->paste(cr, 0, 0);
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

}  // namespace rt

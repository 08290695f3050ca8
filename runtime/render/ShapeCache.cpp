/*
 * Keeps small stroked vector drawings as ready-made pixel images so that a repeated decoration is
 * pasted instead of drawn again. makeKey turns the commands, the linear part of the device matrix,
 * the sub-pixel offset rounded to 1/256 and the alpha into a vector of doubles. draw looks that
 * key up in images_, which was built with the frame and count limits. On a miss it paints an image
 * just big enough for the bounds plus the stroke margin, and it pastes the image at the drawing's
 * whole-pixel origin.
 */
#include "runtime/render/ShapeCache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

#include "runtime/display/Graphics.h"
#include "runtime/render/DrawingStamp.h"

namespace rt {

namespace {

// Drawings with more commands than this are not repeated decorations.
constexpr std::size_t maxCommands = 32;
// Images larger than this (frame pixels per side) are not worth keeping.
constexpr double maxSide = 192.0;
// Frames an unused image is kept.
constexpr std::uint64_t keepFrames = 60;
constexpr std::size_t maxImages = 512;

// Folds a style string into a key number as a base-31 polynomial; "ab" gives 97 * 31 + 98 = 3105.
double styleCode(const std::string& s) {
    double code = 0;
    for (char c : s)
        code = code * 31 + static_cast<unsigned char>(c);
    return code;
}

}  // namespace

// Hashes every key value by its bit pattern, so values that compare equal as keys also hash the
// same.
std::size_t ShapeCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = hashBasis;
    for (double v : k.values)
        h = hashMix(h, std::bit_cast<std::uint64_t>(v));
    return static_cast<std::size_t>(h);
}

bool ShapeCache::makeKey(const Graphics& graphics, const Matrix& device, double alpha, Key& key,
                         double& strokeReach) {
    const auto& commands = graphics.commands();
    // An empty drawing, or one with more than 32 commands, is never cached.
    if (commands.empty() || commands.size() > maxCommands)
        return false;
    // Keeps only the fraction of the position, rounded to 1/256 pixel, so drawings at different
    // whole-pixel places share one image; tx 10.3 gives round(76.8) / 256 = 77/256.
    const double fracX = std::round((device.tx - std::floor(device.tx)) * 256) / 256;
    const double fracY = std::round((device.ty - std::floor(device.ty)) * 256) / 256;
    auto& v = key.values;
    // draw reads slots 4 and 5 back as the image's sub-pixel offset, so these first seven values
    // must stay in this order.
    v.assign({device.a, device.b, device.c, device.d, fracX, fracY, alpha});
    bool stroked = false;
    strokeReach = 0;
    for (const auto& command : commands) {
        // Each command's variant index comes before its fields, so two command types with the same
        // numbers give different keys.
        v.push_back(static_cast<double>(command.index()));
        bool cacheable = true;
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                    if (c.hasLine()) {
                        stroked = true;
                        // Reach is half the thickness times the miter limit (at least 2);
                        // thickness 4 with miter limit 3 reaches 2 * 3 = 6 units past the path.
                        strokeReach =
                            std::max(strokeReach, c.thickness / 2 * std::max(c.miterLimit, 2.0));
                    }
                    v.insert(v.end(),
                             {c.hasLine() ? c.thickness : -1.0, static_cast<double>(c.color),
                              c.alpha, static_cast<double>(c.pixelHinting), styleCode(c.scaleMode),
                              styleCode(c.caps), styleCode(c.joints), c.miterLimit});
                } else if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                    v.insert(v.end(), {static_cast<double>(c.color), c.alpha});
                } else if constexpr (std::is_same_v<T, gfx::BeginBitmapFill>) {
                    cacheable = false;  // its pixels may change under the same key
                } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                } else if constexpr (std::is_same_v<T, gfx::MoveTo> ||
                                     std::is_same_v<T, gfx::LineTo>) {
                    v.insert(v.end(), {c.x, c.y});
                } else if constexpr (std::is_same_v<T, gfx::CurveTo>) {
                    v.insert(v.end(), {c.cx, c.cy, c.x, c.y});
                } else if constexpr (std::is_same_v<T, gfx::DrawRect> ||
                                     std::is_same_v<T, gfx::DrawEllipse>) {
                    v.insert(v.end(), {c.x, c.y, c.width, c.height});
                } else if constexpr (std::is_same_v<T, gfx::DrawRoundRect>) {
                    v.insert(v.end(),
                             {c.x, c.y, c.width, c.height, c.ellipseWidth, c.ellipseHeight});
                } else if constexpr (std::is_same_v<T, gfx::DrawCircle>) {
                    v.insert(v.end(), {c.x, c.y, c.radius});
                }
            },
            command);
        if (!cacheable)
            return false;
    }
    // Only a drawing with at least one line style that draws a line gets a key; fill-only drawings
    // are drawn directly.
    return stroked;
}

ShapeCache::ShapeCache() : images_(keepFrames, maxImages) {}

bool ShapeCache::draw(cairo_t* cr, const Graphics& graphics, const Matrix& device, double alpha,
                      const PixelImage::Paint& paint) {
    Key key;
    double reach = 0;
    if (!makeKey(graphics, device, alpha, key, reach))
        return false;
    const double originX = std::floor(device.tx);
    const double originY = std::floor(device.ty);
    // The drawing placed at its position within a pixel, relative to its whole-pixel origin.
    Matrix local = device;
    local.tx = key.values[4];
    local.ty = key.values[5];
    const PixelImage* image =
        images_.findOrMake(std::move(key), [&]() -> std::optional<PixelImage> {
            // A drawing without bounds gives no image, and then draw returns false.
            const auto bounds = graphics.bounds(true);
            if (!bounds)
                return std::nullopt;
            // The longer column of the matrix scales the reach into frame pixels, 2 pixels are
            // added for antialiasing; scale 2 with reach 6 gives a margin of 14.
            const double scale =
                std::max(std::hypot(device.a, device.b), std::hypot(device.c, device.d));
            const double margin = reach * scale + 2.0;
            const Rectangle box = local.transformRect(*bounds);
            if (box.width + 2 * margin > maxSide || box.height + 2 * margin > maxSide)
                return std::nullopt;
            // The pixel box sits relative to the whole-pixel origin; box.x 3.2 with margin 14
            // gives left floor(-10.8) = -11.
            const int left = static_cast<int>(std::floor(box.x - margin));
            const int top = static_cast<int>(std::floor(box.y - margin));
            const int w = static_cast<int>(std::ceil(box.right() + margin)) - left;
            const int h = static_cast<int>(std::ceil(box.bottom() + margin)) - top;
            return PixelImage::paint(left, top, w, h, local, paint);
        });
    // No image (too big, no bounds, or not made) returns false, leaving the caller to draw the
    // drawing itself.
    if (!image)
        return false;
    // Pasted at the floored origin, because the image already holds the sub-pixel offset.
    image->paste(cr, originX, originY);
    return true;
}

}  // namespace rt

#pragma once

#include <cairo.h>

#include <vector>

#include "runtime/geom/Matrix.h"
#include "runtime/render/PixelImage.h"
#include "runtime/render/PixelImageCache.h"

namespace rt {

class Graphics;

// Images of small stroked drawings that are drawn again and again (the same circle outline on
// forty objects, frame after frame). Stroking is the costly part of cairo's work; a cached image
// is drawn with one blit. A drawing is keyed by its commands, the linear part of its transform,
// its position within a pixel (to 1/256 px) and its alpha, so a cached image shows the same
// pixels as drawing it directly. An image is made the second time its key is asked for in a
// frame or the frame after, so one-off drawings cost nothing extra.
class ShapeCache {
  public:
    ShapeCache();

    // Draws the drawing from the cache, making its image with `paint` (which draws it with the
    // given matrix into the context) when it becomes worth it. Returns false when the caller
    // should draw it directly.
    bool draw(cairo_t* cr, const Graphics& graphics, const Matrix& device, double alpha,
              const PixelImage::Paint& paint);
    // Ends a frame: forgets images not used for a while.
    void endFrame() { images_.endFrame(); }
    std::size_t size() const { return images_.size(); }

  private:
    struct Key {
        std::vector<double> values;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    // Fills key and the stroke reach; false for drawings not worth caching.
    static bool makeKey(const Graphics& graphics, const Matrix& device, double alpha, Key& key,
                        double& strokeReach);

    PixelImageCache<Key, KeyHash> images_;
};

}  // namespace rt

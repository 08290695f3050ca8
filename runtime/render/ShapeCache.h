#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "runtime/geom/Matrix.h"
#include "runtime/render/CairoPtr.h"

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
    using Paint = std::function<void(cairo_t*, const Matrix&)>;

    // Draws the drawing from the cache, making its image with `paint` (which draws it with the
    // given matrix into the context) when it becomes worth it. Returns false when the caller
    // should draw it directly.
    bool draw(cairo_t* cr, const Graphics& graphics, const Matrix& device, double alpha,
              const Paint& paint);
    // Ends a frame: forgets images not used for a while.
    void endFrame();
    std::size_t size() const { return images_.size(); }

  private:
    struct Key {
        std::vector<double> values;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Image {
        CairoSurfacePtr surface;
        int dx = 0;  // the image's top-left relative to the drawing's whole-pixel origin
        int dy = 0;
        std::uint64_t lastUsed = 0;
    };

    // Fills key and the stroke reach; false for drawings not worth caching.
    static bool makeKey(const Graphics& graphics, const Matrix& device, double alpha, Key& key,
                        double& strokeReach);

    std::unordered_map<Key, Image, KeyHash> images_;
    std::unordered_map<Key, std::uint64_t, KeyHash> seen_;  // key -> frame it was last asked for
    std::uint64_t frame_ = 1;
};

}  // namespace rt

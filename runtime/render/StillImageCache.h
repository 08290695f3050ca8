#pragma once

#include <cairo.h>

#include <cstdint>

#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/render/CairoPtr.h"
#include "runtime/render/DrawnArea.h"
#include "runtime/render/PixelImage.h"
#include "runtime/render/PixelImageCache.h"

namespace rt {

class Graphics;

// The opaque bitmap a frame begins with (its sky), copied over the whole frame at (x, y).
struct Backdrop {
    cairo_surface_t* surface;
    int x;
    int y;
    std::uint64_t stamp;  // its identity, pixels and place
};

// Images of bitmap-filled drawings that stay where they are, frame after frame: the buttons and
// bars over the game. Sampling a scaled or rotated bitmap is the costliest thing a frame draws,
// and these show the same pixels every time. An image belongs to one state of one drawing (its
// identity, its change counter and its fills' pixels) at one exact matrix and alpha, and is cut
// from a frame-sized scratch image it was drawn into with that matrix, so it holds exactly the
// pixels drawing it directly would. It is made the second frame running a key is asked for, so
// what moves costs only the asking.
class StillImageCache {
  public:
    StillImageCache(int frameWidth, int frameHeight);

    // Draws the drawing from its image, making the image with `paint` when it becomes worth it.
    // `reach`: what the drawing can touch in its own units (strokes included). Where the frame
    // still shows only its backdrop (`drawn` has nothing there), the image is copied already
    // blended over it. Returns false when the caller should draw it directly.
    bool draw(cairo_t* cr, const Graphics& graphics, const Rectangle& reach, const Matrix& device,
              double alpha, const PixelImage::Paint& paint, const Backdrop* backdrop,
              const DrawnArea& drawn);
    // Ends a frame: forgets images not used for a while.
    void endFrame() { images_.endFrame(); }
    std::size_t size() const { return images_.size(); }

  private:
    struct Key {
        const Graphics* drawing;
        std::uint64_t version;
        std::uint64_t fills;
        Matrix device;
        double alpha;
        std::uint64_t backdrop = 0;  // the backdrop's stamp for an image blended over it
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    // The key's image blended over the backdrop, made when first asked for; the image itself
    // when there is no room.
    const PixelImage& overBackdrop(const Key& key, const PixelImage& image, const Backdrop& over);

    int frameWidth_;
    int frameHeight_;
    CairoSurfacePtr scratch_;
    PixelImageCache<Key, KeyHash> images_;
};

}  // namespace rt

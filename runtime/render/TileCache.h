#pragma once

#include <cairo.h>

#include <cstdint>

#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/render/DrawnArea.h"
#include "runtime/render/PixelImage.h"
#include "runtime/render/PixelImageCache.h"

namespace rt {

class Graphics;

// Large static drawings (a level's ground: a long bitmap-filled outline far wider than the
// frame) cut into square tiles, each painted once and afterwards copied. A drawing is tiled when
// it is drawn unrotated, unscaled and opaque and reaches well beyond the frame; it is then placed
// at whole pixels (its origin rounded), so it may sit up to half a pixel from where it would be
// drawn directly. Tiles belong to one state of one drawing (its identity, its change counter and
// the pixels of its bitmap fills), so a changed drawing is painted afresh; tiles not used for a
// while are freed, so only those near the view are kept; tiles with nothing visible are
// remembered as empty and skipped.
class TileCache {
  public:
    static constexpr int tileSize = 256;

    TileCache(int frameWidth, int frameHeight);

    // Draws the drawing from tiles, painting with `paint` the tiles not made yet. When the view
    // needs more new tiles than a frame should paint (the first frame, a jump), it paints one
    // of them and draws the drawing directly at the tiles' whole pixels, so no frame pays for
    // a whole view of tiles. `reach`: what the drawing can touch in its own units (strokes
    // included). Marks in `drawn` what it drew on: the parts of its tiles that show something.
    // Returns false when the drawing is not one to tile and the caller should draw it directly.
    bool draw(cairo_t* cr, const Graphics& graphics, const Rectangle& reach, const Matrix& device,
              double alpha, const PixelImage::Paint& paint, DrawnArea& drawn);
    // Ends a frame: frees tiles not used for a while.
    void endFrame() { tiles_.endFrame(); }
    // Tiles kept, empty ones included.
    std::size_t size() const { return tiles_.size(); }

  private:
    struct Key {
        const Graphics* drawing;
        std::uint64_t version;
        std::uint64_t fills;  // the state of its bitmap fills' pixels
        int column;
        int row;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    int frameWidth_;
    int frameHeight_;
    PixelImageCache<Key, KeyHash> tiles_;
};

}  // namespace rt

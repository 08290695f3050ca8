#pragma once

#include <cairo.h>

#include <vector>

namespace rt {

// Where an ARGB32 image has something to show: bands of rows, each narrowed to the columns that
// hold a visible pixel and marked when every pixel in it is opaque. Pasting band by band skips
// the transparent parts and copies the opaque ones instead of blending them; blending a
// transparent pixel changes nothing and blending an opaque one gives the pixel itself, so the
// frame ends up with exactly the pixels of pasting the whole image.
class ImageBands {
  public:
    struct Band {
        int x, y, width, height;
        bool opaque;
    };

    ImageBands() = default;
    // Reads the image's pixels (flushed).
    explicit ImageBands(cairo_surface_t* image);

    // No visible pixel at all.
    bool empty() const { return bands_.empty(); }
    const std::vector<Band>& bands() const { return bands_; }

    // Pastes the image's rows [fromRow, toRow) (all of them by default) with the image's
    // top-left at (x, y) in the target's pixels, over what is there.
    void paste(cairo_t* cr, cairo_surface_t* image, int x, int y, int fromRow = 0,
               int toRow = 1 << 30) const;

  private:
    std::vector<Band> bands_;
};

}  // namespace rt

#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

#include "runtime/geom/Matrix.h"
#include "runtime/render/CairoPtr.h"
#include "runtime/render/ImageBands.h"

namespace rt {

// Something drawn once into an image whose pixels line up with the frame's, then pasted with
// one copy at a whole-pixel origin for as long as it looks the same. The caches of text, small
// strokes and large static drawings all keep theirs this way.
struct PixelImage {
    // Draws the content with the given matrix (content to image pixels) into the context.
    using Paint = std::function<void(cairo_t*, const Matrix&)>;

    // Null when nothing painted shows (every pixel transparent).
    CairoSurfacePtr surface;
    ImageBands bands;
    // The image's top-left relative to the whole-pixel origin it is pasted at.
    int dx = 0;
    int dy = 0;
    std::uint64_t lastUsed = 0;

    // Paints a w x h image whose top-left lies at (left, top) from the origin; `toOrigin` maps the
    // content to pixels relative to that origin.
    static PixelImage paint(int left, int top, int w, int h, const Matrix& toOrigin,
                            const Paint& paint);
    // Paints the content with its own frame matrix into `scratch` (a transparent image the size
    // of the frame) and keeps the w x h block at (left, top), to be pasted at origin (0, 0).
    // cairo samples a transformed bitmap relative to its target's pixel grid, with offsets that
    // depend on where that grid starts, so only a target with the frame's grid gives exactly
    // the pixels drawing into the frame would. Leaves `scratch` transparent.
    static PixelImage cut(cairo_surface_t* scratch, int left, int top, int w, int h,
                          const Matrix& toFrame, const Paint& paint);
    // Copies the image over the frame with its origin at (originX, originY), whole pixels; only
    // the frame rows [fromRow, toRow) when given.
    void paste(cairo_t* cr, double originX, double originY, int fromRow = -(1 << 30),
               int toRow = 1 << 30) const;

  private:
    // Finds what shows; forgets the surface when nothing does, so pasting it costs nothing.
    void findBands();
};

}  // namespace rt

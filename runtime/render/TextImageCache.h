#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "runtime/geom/Matrix.h"
#include "runtime/render/CairoPtr.h"
#include "runtime/render/PixelImage.h"
#include "runtime/render/PixelImageCache.h"
#include "runtime/render/TextPainter.h"

namespace rt {

// Images of laid-out text fields that show the same thing frame after frame (a score, a level
// number, a caption). Laying text out with pango and drawing its glyphs costs far more than one
// blit. An image is keyed by everything that decides its pixels: the text and its format, the
// box, the alpha, the linear part of the transform and the exact position within a pixel; so
// it shows the same pixels as drawing the text directly. An image is made the second frame in a
// row its key is asked for, so text that moves by fractions of a pixel is drawn directly.
//
// Text fading out changes its alpha every frame. Its glyphs' coverage is kept instead, keyed as
// an image is but for the alpha and the colour, and the colour is composited through it with
// the frame's alpha: cairo composites glyphs the same way, the colour through the coverage of
// them all.
class TextImageCache {
  public:
    TextImageCache();

    // Draws the box (with the context's current matrix, `device`) from the cache, making its
    // image with `painter` when it becomes worth it. Returns false when the caller should draw it
    // directly.
    bool draw(cairo_t* cr, TextPainter& painter, const TextBox& box, const Matrix& device,
              double alpha);
    // Ends a frame: forgets images not used for a while.
    void endFrame() {
        images_.endFrame();
        coverages_.endFrame();
    }
    std::size_t size() const { return images_.size(); }

  private:
    // The glyphs' coverage (A8), whose top-left lies at (dx, dy) from the whole-pixel origin;
    // none where it cannot stand for the glyphs (see makeCoverage).
    struct Coverage {
        CairoSurfacePtr surface;
        int dx = 0;
        int dy = 0;
        std::uint64_t lastUsed = 0;
    };

    static std::string keyOf(const TextBox& box, const Matrix& device, double alpha);
    bool drawThroughCoverage(cairo_t* cr, TextPainter& painter, const TextBox& box,
                             const Matrix& device, double alpha);
    static Coverage makeCoverage(cairo_t* cr, TextPainter& painter, const TextBox& box,
                                 const Matrix& device);

    PixelImageCache<std::string> images_;
    PixelImageCache<std::string, std::hash<std::string>, Coverage> coverages_;
};

}  // namespace rt

#pragma once

#include <cairo.h>

#include <string>

#include "runtime/geom/Matrix.h"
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
class TextImageCache {
  public:
    TextImageCache();

    // Draws the box from the cache, making its image with `paint` when it becomes worth it.
    // Returns false when the caller should draw it directly.
    bool draw(cairo_t* cr, const TextBox& box, const Matrix& device, double alpha,
              const PixelImage::Paint& paint);
    // Ends a frame: forgets images not used for a while.
    void endFrame() { images_.endFrame(); }
    std::size_t size() const { return images_.size(); }

  private:
    static std::string keyOf(const TextBox& box, const Matrix& device, double alpha);

    PixelImageCache<std::string> images_;
};

}  // namespace rt

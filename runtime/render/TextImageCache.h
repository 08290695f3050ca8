#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "runtime/geom/Matrix.h"
#include "runtime/render/CairoPtr.h"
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
    // Draws the text with the given matrix into the context.
    using Paint = std::function<void(cairo_t*, const Matrix&)>;

    // Draws the box from the cache, making its image with `paint` when it becomes worth it.
    // Returns false when the caller should draw it directly.
    bool draw(cairo_t* cr, const TextBox& box, const Matrix& device, double alpha,
              const Paint& paint);
    // Ends a frame: forgets images not used for a while.
    void endFrame();
    std::size_t size() const { return images_.size(); }

  private:
    struct Image {
        CairoSurfacePtr surface;
        int dx = 0;  // the image's top-left relative to the box's whole-pixel origin
        int dy = 0;
        std::uint64_t lastUsed = 0;
    };

    static std::string keyOf(const TextBox& box, const Matrix& device, double alpha);

    std::unordered_map<std::string, Image> images_;
    std::unordered_map<std::string, std::uint64_t> seen_;  // key -> frame it was last asked for
    std::uint64_t frame_ = 1;
};

}  // namespace rt

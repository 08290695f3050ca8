/*
 * Makes PixelImages and pastes them. paint draws into a new image of its own, shifting the matrix
 * so that origin pixel (left, top) becomes image pixel (0, 0). cut draws into a frame-sized
 * scratch, copies out a block and clears that block again. Both end with findBands, which drops a
 * surface that shows nothing, and paste rounds the origin to whole pixels.
 */
#include "runtime/render/PixelImage.h"

#include <cmath>

namespace rt {

PixelImage PixelImage::paint(int left, int top, int w, int h, const Matrix& toOrigin,
                             const Paint& paint) {
    PixelImage image;
    image.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    image.dx = left;
    image.dy = top;
    CairoContextPtr cr(cairo_create(image.surface.get()));
    Matrix local = toOrigin;
    // Example: with left -3 and top 2, tx grows by 3 and ty shrinks by 2.
    local.tx -= left;
    local.ty -= top;
    paint(cr.get(), local);
    // The context is released before findBands reads the pixels.
    cr.reset();
    image.findBands();
    return image;
}

PixelImage PixelImage::cut(cairo_surface_t* scratch, int left, int top, int w, int h,
                           const Matrix& toFrame, const Paint& paint) {
    {
        CairoContextPtr cr(cairo_create(scratch));
        paint(cr.get(), toFrame);
    }
    PixelImage image;
    image.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    image.dx = left;
    image.dy = top;
    CairoContextPtr copy(cairo_create(image.surface.get()));
    // SOURCE copies the block exactly, transparency included, and the offset puts scratch pixel
    // (left, top) at image pixel (0, 0).
    cairo_set_operator(copy.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(copy.get(), scratch, -left, -top);
    cairo_paint(copy.get());
    copy.reset();
    image.findBands();

    // Clears the copied block back to transparent so scratch can serve the next cut.
    CairoContextPtr clear(cairo_create(scratch));
    cairo_set_operator(clear.get(), CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(clear.get(), left, top, w, h);
    cairo_fill(clear.get());
    clear.reset();
    cairo_surface_flush(scratch);
    return image;
}

void PixelImage::findBands() {
    bands = ImageBands(surface.get());
    if (bands.empty())
        surface.reset();
}

void PixelImage::paste(cairo_t* cr, double originX, double originY, int fromRow, int toRow) const {
    if (!surface)
        return;
    // Example: originX 10.6 with dx -2 gives x 9.
    const int x = static_cast<int>(std::lround(originX)) + dx;
    const int y = static_cast<int>(std::lround(originY)) + dy;
    // Frame rows become image rows: frame rows [100, 120) with y 90 are image rows [10, 30).
    bands.paste(cr, surface.get(), x, y, fromRow - y, toRow - y);
}

}  // namespace rt

#include "runtime/render/PixelImage.h"

namespace rt {

PixelImage PixelImage::paint(int left, int top, int w, int h, const Matrix& toOrigin,
                             const Paint& paint) {
    PixelImage image;
    image.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    image.dx = left;
    image.dy = top;
    CairoContextPtr cr(cairo_create(image.surface.get()));
    Matrix local = toOrigin;
    local.tx -= left;
    local.ty -= top;
    paint(cr.get(), local);
    cr.reset();
    cairo_surface_flush(image.surface.get());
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
    cairo_set_operator(copy.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(copy.get(), scratch, -left, -top);
    cairo_paint(copy.get());
    copy.reset();
    cairo_surface_flush(image.surface.get());

    CairoContextPtr clear(cairo_create(scratch));
    cairo_set_operator(clear.get(), CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(clear.get(), left, top, w, h);
    cairo_fill(clear.get());
    clear.reset();
    cairo_surface_flush(scratch);
    return image;
}

void PixelImage::forgetIfTransparent() {
    if (!surface)
        return;
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const int w = cairo_image_surface_get_width(surface.get());
    const int h = cairo_image_surface_get_height(surface.get());
    for (int y = 0; y < h; ++y) {
        // Premultiplied: a transparent pixel is all zero.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            if (row[x] != 0)
                return;
        }
    }
    surface.reset();
}

void PixelImage::paste(cairo_t* cr, double originX, double originY) const {
    if (!surface)
        return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surface.get(), originX + dx, originY + dy);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace rt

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

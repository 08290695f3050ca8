/*
 * Creates the frame image and zeroes stride times height bytes of it, so every page is touched at
 * creation; flush and mark_dirty bracket the direct write.
 */
#include "runtime/render/FrameSurface.h"

#include <cstddef>
#include <cstring>

namespace rt {

CairoSurfacePtr makeFrameSurface(int width, int height) {
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_surface_flush(surface.get());
    if (unsigned char* data = cairo_image_surface_get_data(surface.get())) {
        std::memset(data, 0,
                    static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) *
                        static_cast<std::size_t>(height));
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}  // namespace rt

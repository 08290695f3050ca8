/*
 * Copies the backdrop's pixels back into chosen boxes of the frame through pixman, without going
 * through cairo's drawing path.
 */
#include "runtime/render/Backdrop.h"

#include <pixman.h>

#include "runtime/render/ImageBands.h"

namespace rt {

void Backdrop::restore(cairo_surface_t* frame, const std::vector<Rectangle>& areas) const {
    cairo_surface_flush(frame);
    pixman_image_t* target = pixmanImageOf(frame);
    pixman_image_t* source = pixmanImageOf(surface);
    for (const Rectangle& area : areas) {
        const int left = static_cast<int>(area.x);
        const int top = static_cast<int>(area.y);
        // Frame pixel (left, top) takes backdrop pixel (left - x, top - y); SRC replaces the
        // frame's pixels instead of blending over them.
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, left - x, top - y, 0, 0,
                                 left, top, static_cast<int>(area.width),
                                 static_cast<int>(area.height));
    }
    pixman_image_unref(source);
    pixman_image_unref(target);
    cairo_surface_mark_dirty(frame);
}

}  // namespace rt

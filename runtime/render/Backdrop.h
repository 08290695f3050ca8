#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "runtime/geom/Rectangle.h"

namespace rt {

// The opaque bitmap a frame begins with (its sky), copied over the whole frame at (x, y).
struct Backdrop {
    cairo_surface_t* surface;
    int x;
    int y;
    std::uint64_t stamp;  // its identity, pixels and place

    // Copies the backdrop's pixels into the frame image within the given boxes (whole frame
    // pixels, inside the frame): where the last frame drew over it, the rest still showing it.
    void restore(cairo_surface_t* frame, const std::vector<Rectangle>& areas) const;
};

}  // namespace rt

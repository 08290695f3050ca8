/*
 * Deleters that let std::unique_ptr own cairo surfaces, contexts and patterns, calling the
 * matching cairo destroy function when the pointer is reset or goes out of scope.
 */
#pragma once

#include <cairo.h>

#include <memory>

namespace rt {

// Owning handles for cairo objects.
struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct CairoPatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoContextPtr = std::unique_ptr<cairo_t, CairoContextDeleter>;
using CairoPatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;

}  // namespace rt

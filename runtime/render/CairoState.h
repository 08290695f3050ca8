#pragma once

#include <cairo.h>

#include <cstdint>

#include "runtime/geom/Matrix.h"

namespace rt {

// The display list's matrix as cairo's.
inline cairo_matrix_t toCairo(const Matrix& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

inline void setCairoMatrix(cairo_t* cr, const Matrix& m) {
    const cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
}

// A 0xRRGGBB colour with its alpha as the source. Every painter sets colours this one way, so the
// same colour gives the same pixels whichever draws it.
inline void setSourceColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                          (rgb & 0xff) / 255.0, alpha);
}

}  // namespace rt

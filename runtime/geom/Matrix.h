#pragma once

#include <cmath>

#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"

namespace rt {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    Matrix() = default;
    Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    // Scale, then rotate (radians), then translate.
    static Matrix fromTransform(double scaleX, double scaleY, double rotationRadians, double tx,
                                double ty);

    Point transformPoint(const Point& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    Point deltaTransformPoint(const Point& p) const {
        return {a * p.x + c * p.y, b * p.x + d * p.y};
    }

    // This transform followed by `then`.
    Matrix then(const Matrix& then) const;
    // Replaces this with this transform followed by m.
    void concat(const Matrix& m) { *this = then(m); }
    Matrix inverted() const;
    void invert() { *this = inverted(); }
    void identity() { *this = Matrix(); }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy) { concat(Matrix(sx, 0, 0, sy, 0, 0)); }
    void rotate(double radians);

    // The axis-aligned box around the transformed rectangle; an empty rectangle stays empty
    // but moves with its origin.
    Rectangle transformRect(const Rectangle& r) const;

    bool isIdentity() const { return *this == Matrix(); }
    // False when the transform collapses the plane onto a line or a point (a zero scale) or is
    // not finite: nothing drawn through it covers any area.
    bool invertible() const {
        const double det = a * d - b * c;
        return det != 0.0 && std::isfinite(det) && std::isfinite(tx) && std::isfinite(ty);
    }
    bool operator==(const Matrix&) const = default;
};

}  // namespace rt

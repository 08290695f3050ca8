/*
 * Builds, composes and inverts affine transforms whose fields map (x, y) to (a*x + c*y + tx, b*x +
 * d*y + ty). then() composes so that the left operand acts first, and concat() and rotate() both
 * build on it. transformRect() bounds the four transformed corners.
 */
#include "runtime/geom/Matrix.h"

#include <algorithm>
#include <cmath>

namespace rt {

Matrix Matrix::fromTransform(double scaleX, double scaleY, double rotationRadians, double tx,
                             double ty) {
    double cs = std::cos(rotationRadians), sn = std::sin(rotationRadians);
    // With scaleX 2, scaleY 3 and rotation 0, cos is 1 and sin is 0, which gives a=2, b=0, c=0,
    // d=3.
    return {scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, tx, ty};
}

Matrix Matrix::then(const Matrix& m) const {
    // A point goes through this matrix first and then through m. For example, tx 5 followed by a
    // scale with m.a 2 gives a new tx of 10.
    return {a * m.a + b * m.c, a * m.b + b * m.d,          c * m.a + d * m.c,
            c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
}

Matrix Matrix::inverted() const {
    double det = a * d - b * c;
    if (det == 0.0) {
        // A degenerate transform collapses everything onto its origin; map back to the origin.
        return {0, 0, 0, 0, -tx, -ty};
    }
    // This is the 2x2 inverse over the determinant; the inverse translation is that inverse
    // applied to (-tx, -ty).
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

void Matrix::rotate(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                  transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
    // The box is seeded from the first corner. Rotating (0,0,10,5) by 90 degrees maps the corners
    // to (0,0), (0,10), (-5,0) and (-5,10), giving the box (-5,0,5,10).
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rr = std::max(rr, q.x);
        bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

}  // namespace rt

#pragma once

#include <algorithm>

#include "runtime/geom/Point.h"

namespace rt {

// An axis-aligned rectangle: top-left corner and size, in pixels.
struct Rectangle {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    Rectangle() = default;
    Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0.0 || height <= 0.0; }

    // Left and top edges are inside, right and bottom edges are not.
    bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }

    bool intersects(const Rectangle& o) const {
        if (isEmpty() || o.isEmpty())
            return false;
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }

    Rectangle intersection(const Rectangle& o) const {
        if (!intersects(o))
            return {};
        double l = std::max(x, o.x), t = std::max(y, o.y);
        return {l, t, std::min(right(), o.right()) - l, std::min(bottom(), o.bottom()) - t};
    }

    // The smallest rectangle holding both; an empty operand contributes nothing.
    Rectangle united(const Rectangle& o) const {
        if (isEmpty())
            return o;
        if (o.isEmpty())
            return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }

    bool operator==(const Rectangle&) const = default;
};

}  // namespace rt

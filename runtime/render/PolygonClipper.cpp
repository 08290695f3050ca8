/*
 * Clips a polygon in four passes, against the left, right, top and bottom limits in that order,
 * alternating between two buffers. Each pass keeps the part on the inner side of one line and puts
 * a crossing point wherever an edge passes that line. Points lying exactly on a limit count as
 * inside.
 */
#include "runtime/render/PolygonClipper.h"

namespace rt {

namespace {

// One clipping edge: keeps points where coordinate `axis` is on the inner side of `limit`.
template <bool Horizontal, bool KeepGreater>
void clipEdge(const std::vector<ClipPoint>& in, std::vector<ClipPoint>& out, double limit) {
    out.clear();
    if (in.empty())
        return;
    // Horizontal selects x, for the left and right limits; otherwise the pass compares y.
    auto value = [](const ClipPoint& p) { return Horizontal ? p.x : p.y; };
    auto inside = [&](const ClipPoint& p) {
        return KeepGreater ? value(p) >= limit : value(p) <= limit;
    };
    auto cross = [&](const ClipPoint& a, const ClipPoint& b) {
        // Only called when the endpoints lie on opposite sides, so the divisor is never zero.
        // Example: a.x 0, b.x 10 and limit 4 give t 0.4.
        const double t = (limit - value(a)) / (value(b) - value(a));
        return Horizontal ? ClipPoint{limit, a.y + t * (b.y - a.y)}
                          : ClipPoint{a.x + t * (b.x - a.x), limit};
    };
    // Starting from the last point handles the closing edge back to the first point.
    ClipPoint previous = in.back();
    bool previousInside = inside(previous);
    for (const ClipPoint& current : in) {
        const bool currentInside = inside(current);
        // The crossing point goes before the current point, which keeps the outline in order.
        if (currentInside != previousInside)
            out.push_back(cross(previous, current));
        if (currentInside)
            out.push_back(current);
        previous = current;
        previousInside = currentInside;
    }
}

}  // namespace

std::vector<ClipPoint> PolygonClipper::clip(const std::vector<ClipPoint>& polygon) const {
    std::vector<ClipPoint> a = polygon;
    std::vector<ClipPoint> b;
    b.reserve(polygon.size() + 8);
    clipEdge<true, true>(a, b, left_);
    clipEdge<true, false>(b, a, right_);
    clipEdge<false, true>(a, b, top_);
    clipEdge<false, false>(b, a, bottom_);
    // The result of the fourth pass is in a; it is empty when the input is empty or lies wholly
    // outside.
    return a;
}

}  // namespace rt

#pragma once

#include <vector>

namespace rt {

struct ClipPoint {
    double x;
    double y;
};

// Clips a closed polygon to an axis-aligned rectangle (Sutherland-Hodgman). For every point
// inside the rectangle the winding number, and so the even-odd fill, is unchanged, which lets the
// renderer submit only the visible part of long ground polygons. The result may be empty.
class PolygonClipper {
  public:
    PolygonClipper(double left, double top, double right, double bottom)
        : left_(left), top_(top), right_(right), bottom_(bottom) {}

    std::vector<ClipPoint> clip(const std::vector<ClipPoint>& polygon) const;

  private:
    double left_;
    double top_;
    double right_;
    double bottom_;
};

}  // namespace rt

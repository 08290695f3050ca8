#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/render/CairoPtr.h"

namespace rt {

enum class LineCaps { None, Round, Square };
enum class LineJoints { Round, Bevel, Miter };

// A line style in the drawing's own units. Thickness 0 draws a hairline of one device pixel.
struct StrokeStyle {
    double thickness = 0.0;
    std::uint32_t color = 0x000000;  // 0xRRGGBB
    double alpha = 1.0;
    LineCaps caps = LineCaps::Round;
    LineJoints joints = LineJoints::Round;
    double miterLimit = 3.0;
    // False: the thickness is in frame pixels whatever the transform.
    bool scaled = true;
};

// A solid or bitmap fill. A bitmap fill maps the bitmap through `matrix` (bitmap pixels to the
// drawing's units) and repeats it or clamps it to its edge pixels.
struct FillStyle {
    std::uint32_t color = 0x000000;
    double alpha = 1.0;
    cairo_surface_t* bitmap = nullptr;  // not owned; null for a solid fill
    cairo_matrix_t matrix = {1, 0, 0, 1, 0, 0};
    bool repeat = true;
    bool smooth = false;
};

// Plays a vector drawing (the calls of a Graphics object) onto cairo with the drawing API's
// rules: a fill collects every segment drawn while it is open and is closed and filled even-odd
// when it ends; strokes follow the line style current when each segment was drawn and are
// painted over the fill they were drawn with. Only what can reach the visible area is submitted:
// long straight-edged fills are clipped to it and stroke segments far outside it are dropped,
// neither of which changes a visible pixel.
class GraphicsPainter {
  public:
    // `device`: drawing units to frame pixels; `alpha`: the object's accumulated alpha;
    // `visible`: the frame area in frame pixels.
    void begin(cairo_t* cr, const cairo_matrix_t& device, double alpha, double visibleWidth,
               double visibleHeight);
    void lineStyle(std::optional<StrokeStyle> style);
    void beginFill(const FillStyle& style);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double x, double y);
    void drawRect(double x, double y, double width, double height);
    void drawEllipse(double x, double y, double width, double height);
    // Corner ellipse of ellipseWidth x ellipseHeight.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight);
    void drawCircle(double x, double y, double radius);
    // Paints whatever is still open.
    void end();

  private:
    struct Segment {
        enum class Kind { Move, Line, Curve, Close } kind;
        double cx, cy;  // control point of a quadratic curve
        double x, y;
    };
    struct Stroke {
        StrokeStyle style;
        std::vector<Segment> path;
    };

    void addSegment(const Segment& s);
    // Quadratic arcs of 45 degrees at most along an ellipse from angle `from` to `to` (radians).
    void arc(double cx, double cy, double rx, double ry, double from, double to);
    void flushFill();
    void flushStrokes();
    void startStrokePath();
    void fillPath(const std::vector<Segment>& path);
    void strokePath(const Stroke& stroke);
    void beginFillAt(double x, double y);
    void tracePath(const std::vector<Segment>& path, const cairo_matrix_t* transform);
    // Fills the current path with the current source through an image of its coverage; false
    // when the target is not one it can do that for (nothing drawn).
    bool fillThroughCoverage();

    cairo_t* cr_ = nullptr;
    cairo_matrix_t device_{};
    double alpha_ = 1.0;
    double visibleWidth_ = 0.0;
    double visibleHeight_ = 0.0;
    // Coverage of a path being filled (A8), as large as the largest target filled that way;
    // transparent between fills.
    CairoSurfacePtr coverage_;

    std::optional<FillStyle> fill_;
    std::vector<Segment> fillPath_;
    std::optional<StrokeStyle> line_;
    std::vector<Stroke> strokes_;  // waiting for the open fill to be painted first
    double penX_ = 0.0;
    double penY_ = 0.0;
};

}  // namespace rt

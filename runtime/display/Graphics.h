#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"

namespace rt {

class BitmapData;
class DisplayObject;

// Drawing commands as recorded by Graphics, in call order, for the renderer to replay.
namespace gfx {

// thickness NaN means "no line". Colours are 0xRRGGBB, alphas 0..1.
struct LineStyle {
    double thickness = std::numeric_limits<double>::quiet_NaN();
    std::uint32_t color = 0;
    double alpha = 1.0;
    bool pixelHinting = false;
    std::string scaleMode = "normal";  // LineScaleMode: "normal", "none", "vertical", "horizontal"
    std::string caps;                  // CapsStyle: "" (round), "none", "round", "square"
    std::string joints;                // JointStyle: "" (round), "bevel", "miter", "round"
    double miterLimit = 3.0;
    bool hasLine() const { return thickness == thickness; }
};
struct BeginFill {
    std::uint32_t color = 0;
    double alpha = 1.0;
};
// The fill keeps its bitmap alive until the drawing is cleared.
struct BeginBitmapFill {
    std::shared_ptr<BitmapData> bitmap;
    Matrix matrix;
    bool repeat = true;
    bool smooth = false;
};
struct EndFill {};
struct MoveTo {
    double x, y;
};
struct LineTo {
    double x, y;
};
// Quadratic Bezier from the pen through control (cx, cy) to (x, y).
struct CurveTo {
    double cx, cy, x, y;
};
struct DrawRect {
    double x, y, width, height;
};
struct DrawRoundRect {
    double x, y, width, height, ellipseWidth, ellipseHeight;
};
struct DrawCircle {
    double x, y, radius;
};
// The ellipse inside the box (x, y, width, height).
struct DrawEllipse {
    double x, y, width, height;
};

using Command = std::variant<LineStyle, BeginFill, BeginBitmapFill, EndFill, MoveTo, LineTo,
                             CurveTo, DrawRect, DrawRoundRect, DrawCircle, DrawEllipse>;

}  // namespace gfx

// A vector drawing recorded as a list of commands. Fills and lines follow the display API's
// rules: a fill is closed when the next fill begins, at endFill, or when the drawing ends; shape
// commands (drawRect, drawCircle ...) are closed sub-paths of the current fill and line.
class Graphics {
  public:
    Graphics() = default;
    // A drawing that belongs to one display object tells it when it changes (so only the boxes
    // above it go stale); a shared one cannot, and starts a new bounds epoch instead.
    explicit Graphics(DisplayObject* owner) : owner_(owner) {}
    // Copying copies the drawing, never the owner.
    Graphics(const Graphics& other)
        : commands_(other.commands_), version_(nextVersion()), measured_(false) {}
    Graphics& operator=(const Graphics& other);

    void clear();
    // No arguments (NaN thickness): no line. Thickness is clamped to 0..255; 0 is a hairline.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(),
                   std::uint32_t color = 0, double alpha = 1.0, bool pixelHinting = false,
                   std::string scaleMode = "normal", std::string caps = "", std::string joints = "",
                   double miterLimit = 3.0);
    void beginFill(std::uint32_t color, double alpha = 1.0);
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap,
                         std::optional<Matrix> matrix = std::nullopt, bool repeat = true,
                         bool smooth = false);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    const std::vector<gfx::Command>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }
    // Changes with every change of the commands, to a number no other drawing has had, so a
    // renderer can key what it built from them by the drawing's address and this.
    std::uint64_t version() const { return version_; }

    // Bounds of what is drawn, in the drawing's space; with strokes widened by half their
    // thickness. nullopt for a drawing with no geometry.
    std::optional<Rectangle> bounds(bool withStrokes = true) const;
    // True when the two drawings have bit for bit the same bounds, with and without strokes.
    bool sameBoundsAs(const Graphics& other) const;

  private:
    static std::uint64_t nextVersion();
    void add(gfx::Command c);
    void changed();
    void measure() const;

    DisplayObject* owner_ = nullptr;
    std::vector<gfx::Command> commands_;
    std::uint64_t version_ = 0;
    mutable bool measured_ = true;
    mutable std::optional<Rectangle> strokeBounds_;
    mutable std::optional<Rectangle> fillBounds_;
};

}  // namespace rt

/*
 * Records drawing calls as a list of gfx::Command variants. Every change goes through changed(),
 * which takes a new process-wide version, drops the measured bounds and tells the owning display
 * object, or BoundsEpoch when there is no owner, so that cached bounds further up get recomputed.
 * measure() replays the commands lazily into a fill box and a stroke box grown by half the line
 * width, and sameBoundsAs compares those boxes bit for bit.
 */
#include "runtime/display/Graphics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "runtime/display/BitmapData.h"
#include "runtime/display/BoundsEpoch.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

void Graphics::add(gfx::Command c) {
    commands_.push_back(std::move(c));
    changed();
}

void Graphics::clear() {
    commands_.clear();
    changed();
}

// Only the commands are copied. This object keeps its own owner and gets a fresh version.
Graphics& Graphics::operator=(const Graphics& other) {
    if (this != &other) {
        commands_ = other.commands_;
        changed();
    }
    return *this;
}

// Atomic and shared by all Graphics, so versions are unique in the process. The first is 1.
std::uint64_t Graphics::nextVersion() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void Graphics::changed() {
    version_ = nextVersion();
    measured_ = false;
    if (owner_)
        owner_->contentChanged();
    else
        BoundsEpoch::markChanged();
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha, bool pixelHinting,
                         std::string scaleMode, std::string caps, std::string joints,
                         double miterLimit) {
    // NaN fails the self-comparison and is kept. Other values are clamped, so 300 becomes 255 and
    // -4 becomes 0.
    if (thickness == thickness)
        thickness = std::clamp(thickness, 0.0, 255.0);
    // Only the low 24 colour bits are kept, and alpha is clamped to [0, 1].
    add(gfx::LineStyle{thickness, color & 0xFFFFFFu, std::clamp(alpha, 0.0, 1.0), pixelHinting,
                       std::move(scaleMode), std::move(caps), std::move(joints), miterLimit});
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    add(gfx::BeginFill{color & 0xFFFFFFu, std::clamp(alpha, 0.0, 1.0)});
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, std::optional<Matrix> matrix,
                               bool repeat, bool smooth) {
    add(gfx::BeginBitmapFill{std::move(bitmap), matrix.value_or(Matrix()), repeat, smooth});
}

void Graphics::endFill() {
    add(gfx::EndFill{});
}
void Graphics::moveTo(double x, double y) {
    add(gfx::MoveTo{x, y});
}
void Graphics::lineTo(double x, double y) {
    add(gfx::LineTo{x, y});
}
void Graphics::curveTo(double cx, double cy, double x, double y) {
    add(gfx::CurveTo{cx, cy, x, y});
}
void Graphics::drawRect(double x, double y, double w, double h) {
    add(gfx::DrawRect{x, y, w, h});
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    // A NaN ellipse height falls back to the width, giving circular corners.
    add(gfx::DrawRoundRect{x, y, w, h, ew, eh == eh ? eh : ew});
}

void Graphics::drawCircle(double x, double y, double r) {
    add(gfx::DrawCircle{x, y, r});
}
void Graphics::drawEllipse(double x, double y, double w, double h) {
    add(gfx::DrawEllipse{x, y, w, h});
}

namespace {

// Grows a box point by point; empty until the first point.
struct Box {
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    void add(double x, double y) {
        if (!any) {
            l = r = x;
            t = b = y;
            any = true;
            return;
        }
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
    }
    // Grows the other box by `grow` on each side before adding it.
    void addBox(const Box& o, double grow) {
        if (!o.any)
            return;
        add(o.l - grow, o.t - grow);
        add(o.r + grow, o.b + grow);
    }
    std::optional<Rectangle> rect() const {
        if (!any)
            return std::nullopt;
        return Rectangle(l, t, r - l, b - t);
    }
};

// The extreme of a quadratic Bezier along one axis lies at t = (p0 - p1) / (p0 - 2 p1 + p2).
void addQuadratic(Box& box, double x0, double y0, double cx, double cy, double x1, double y1) {
    box.add(x0, y0);
    box.add(x1, y1);
    // Example: x0=0, cx=10, x1=0 gives den -20 and t 0.5, and the curve reaches x=5, not the
    // control point's 10. A zero denominator means no interior extreme on that axis, so only the
    // endpoints count.
    auto extreme = [](double p0, double p1, double p2, double& t) {
        double den = p0 - 2 * p1 + p2;
        if (den == 0)
            return false;
        t = (p0 - p1) / den;
        return t > 0 && t < 1;
    };
    auto at = [](double p0, double p1, double p2, double t) {
        double u = 1 - t;
        return u * u * p0 + 2 * u * t * p1 + t * t * p2;
    };
    double t;
    if (extreme(x0, cx, x1, t))
        box.add(at(x0, cx, x1, t), at(y0, cy, y1, t));
    if (extreme(y0, cy, y1, t))
        box.add(at(x0, cx, x1, t), at(y0, cy, y1, t));
}

}  // namespace

// The pen tracks the current point. moveTo adds nothing. Rectangles and ellipses leave the pen at
// their top-left corner, and circles at their rightmost point.
void Graphics::measure() const {
    Box fill, stroke;
    double penX = 0, penY = 0;
    bool filling = false;
    double halfLine = -1;  // < 0: no line

    // A piece counts when a fill is active or a line is set. The fill box takes it unchanged, even
    // when only a line paints it. Example: lineStyle(4) and drawRect(0, 0, 10, 10) with no fill
    // give a fill box {0, 0, 10, 10} and a stroke box {-2, -2, 14, 14}.
    auto piece = [&](const Box& shape) {
        if (!filling && halfLine < 0)
            return;  // nothing is painted
        fill.addBox(shape, 0);
        stroke.addBox(shape, std::max(halfLine, 0.0));
    };

    for (const auto& cmd : commands_) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                Box shape;
                if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                    halfLine = c.hasLine() ? c.thickness / 2 : -1;
                } else if constexpr (std::is_same_v<T, gfx::BeginFill> ||
                                     std::is_same_v<T, gfx::BeginBitmapFill>) {
                    filling = true;
                } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                    filling = false;
                } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                    penX = c.x;
                    penY = c.y;
                } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                    shape.add(penX, penY);
                    shape.add(c.x, c.y);
                    piece(shape);
                    penX = c.x;
                    penY = c.y;
                } else if constexpr (std::is_same_v<T, gfx::CurveTo>) {
                    addQuadratic(shape, penX, penY, c.cx, c.cy, c.x, c.y);
                    piece(shape);
                    penX = c.x;
                    penY = c.y;
                } else if constexpr (std::is_same_v<T, gfx::DrawRect> ||
                                     std::is_same_v<T, gfx::DrawRoundRect> ||
                                     std::is_same_v<T, gfx::DrawEllipse>) {
                    shape.add(c.x, c.y);
                    shape.add(c.x + c.width, c.y + c.height);
                    piece(shape);
                    penX = c.x;
                    penY = c.y;
                } else if constexpr (std::is_same_v<T, gfx::DrawCircle>) {
                    shape.add(c.x - c.radius, c.y - c.radius);
                    shape.add(c.x + c.radius, c.y + c.radius);
                    piece(shape);
                    penX = c.x + c.radius;
                    penY = c.y;
                }
            },
            cmd);
    }
    fillBounds_ = fill.rect();
    strokeBounds_ = stroke.rect();
    measured_ = true;
}

// Measures on first use after any change. Both boxes come from one pass.
std::optional<Rectangle> Graphics::bounds(bool withStrokes) const {
    if (!measured_)
        measure();
    return withStrokes ? strokeBounds_ : fillBounds_;
}

namespace {

bool sameBoxBits(const std::optional<Rectangle>& a, const std::optional<Rectangle>& b) {
    if (!a || !b)
        return !a && !b;
    const double pa[] = {a->x, a->y, a->width, a->height};
    const double pb[] = {b->x, b->y, b->width, b->height};
    return std::memcmp(pa, pb, sizeof pa) == 0;
}

}  // namespace

// Measures both objects if needed and compares the boxes both with and without strokes.
bool Graphics::sameBoundsAs(const Graphics& other) const {
    return sameBoxBits(bounds(true), other.bounds(true)) &&
           sameBoxBits(bounds(false), other.bounds(false));
}

}  // namespace rt

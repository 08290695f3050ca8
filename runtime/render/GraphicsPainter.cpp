/*
 * Replays a drawing's path commands into cairo in frame pixels. begin() takes the context, the
 * drawing-to-frame matrix, an alpha and the visible size. Later calls add segments both to the
 * open fill's path and to the current stroke's path, and track the pen. A fill is painted when
 * another fill begins, at endFill or at end, and the strokes made while it was open are painted
 * right after it, so outlines lie over their fill. Geometry whose frame-pixel box misses the
 * visible area is skipped, long straight fills are cut to that area, and opaque rotated bitmap
 * fills may be composited through a reused A8 coverage mask.
 */
#include "runtime/render/GraphicsPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "runtime/render/CairoState.h"
#include "runtime/render/PolygonClipper.h"

namespace rt {

namespace {

// An axis-aligned box in frame pixels. It starts inverted, so the first add() sets all four sides,
// and intersects() and inside() count touching edges.
struct DeviceBox {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;

    void add(double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    bool intersects(const DeviceBox& o) const {
        return left <= o.right && right >= o.left && top <= o.bottom && bottom >= o.top;
    }
    bool inside(const DeviceBox& o) const {
        return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
};

void toDevice(const cairo_matrix_t& m, double& x, double& y) {
    cairo_matrix_transform_point(&m, &x, &y);
}

// Whether a path has an edge neither level nor upright (or a curve), as cairo judges it: on the
// path's own points, the implicit closing edges included.
bool slanted(const cairo_path_t& path) {
    double startX = 0, startY = 0, x = 0, y = 0;
    for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
        const cairo_path_data_t& d = path.data[i];
        switch (d.header.type) {
            case CAIRO_PATH_MOVE_TO:
                startX = x = path.data[i + 1].point.x;
                startY = y = path.data[i + 1].point.y;
                break;
            case CAIRO_PATH_LINE_TO:
                // A level or upright line changes at most one coordinate; only a diagonal line
                // changes both.
                if (path.data[i + 1].point.x != x && path.data[i + 1].point.y != y)
                    return true;
                x = path.data[i + 1].point.x;
                y = path.data[i + 1].point.y;
                break;
            case CAIRO_PATH_CURVE_TO:
                return true;
            case CAIRO_PATH_CLOSE_PATH:
                // The implicit edge back to the subpath's start is judged the same way.
                if (startX != x && startY != y)
                    return true;
                x = startX;
                y = startY;
                break;
        }
    }
    return false;
}

// The largest factor by which the matrix stretches a length.
double maxScale(const cairo_matrix_t& m) {
    // The matrix columns are where unit steps along x and y land. For example, scale 2 in x and 3
    // in y gives 3.
    return std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
}

}  // namespace

// Resets all per-drawing state. A fill or strokes still pending from an earlier drawing are
// dropped here, not drawn.
void GraphicsPainter::begin(cairo_t* cr, const cairo_matrix_t& device, double alpha,
                            double visibleWidth, double visibleHeight) {
    cr_ = cr;
    device_ = device;
    alpha_ = alpha;
    visibleWidth_ = visibleWidth;
    visibleHeight_ = visibleHeight;
    fill_.reset();
    fillPath_.clear();
    line_.reset();
    strokes_.clear();
    penX_ = penY_ = 0.0;
}

// While a fill is open, its strokes wait so they land on top of it; otherwise earlier strokes are
// painted now. A set style starts a fresh stroke path at the pen; with no style, segments go to no
// stroke.
void GraphicsPainter::lineStyle(std::optional<StrokeStyle> style) {
    if (!fill_)
        flushStrokes();
    line_ = std::move(style);
    startStrokePath();
}

// An open fill is painted, with its strokes, before the new one starts. The new fill path opens
// with a Move to the pen, so a fill begun mid-path starts where the pen is.
void GraphicsPainter::beginFill(const FillStyle& style) {
    if (fill_) {
        flushFill();
    } else {
        flushStrokes();
    }
    fill_ = style;
    fillPath_ = {{Segment::Kind::Move, 0, 0, penX_, penY_}};
}

void GraphicsPainter::endFill() {
    flushFill();
}

// Inside an open fill, a Move starts another subpath of the same fill, combined with the others by
// the even-odd rule.
void GraphicsPainter::moveTo(double x, double y) {
    addSegment({Segment::Kind::Move, 0, 0, x, y});
}

void GraphicsPainter::lineTo(double x, double y) {
    addSegment({Segment::Kind::Line, 0, 0, x, y});
}

void GraphicsPainter::curveTo(double controlX, double controlY, double x, double y) {
    addSegment({Segment::Kind::Curve, controlX, controlY, x, y});
}

// The explicit Close after returning to the corner makes cairo join the stroke there instead of
// capping both ends.
void GraphicsPainter::drawRect(double x, double y, double width, double height) {
    moveTo(x, y);
    lineTo(x + width, y);
    lineTo(x + width, y + height);
    lineTo(x, y + height);
    lineTo(x, y);
    addSegment({Segment::Kind::Close, 0, 0, x, y});
}

void GraphicsPainter::arc(double cx, double cy, double rx, double ry, double from, double to) {
    // Each piece's control point is where the tangents at its ends meet.
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / (M_PI / 4) - 1e-9)));
    // The sweep is split into pieces of at most π/4, with at least one for a zero sweep. A full
    // turn gives ceil(8 - 1e-9) = 8; the 1e-9 keeps rounding from adding a ninth. A negative step
    // sweeps the other way.
    const double step = (to - from) / pieces;
    // The tangents at a piece's ends meet on its mid-angle ray at radius r / cos(step / 2): about
    // 1.082 r for π/4 pieces. Scaling by rx and ry keeps this true for an ellipse.
    const double reach = 1.0 / std::cos(step / 2);
    for (int i = 1; i <= pieces; ++i) {
        const double mid = from + (i - 0.5) * step;
        const double end = from + i * step;
        curveTo(cx + rx * reach * std::cos(mid), cy + ry * reach * std::sin(mid),
                cx + rx * std::cos(end), cy + ry * std::sin(end));
    }
}

void GraphicsPainter::drawEllipse(double x, double y, double width, double height) {
    const double rx = width / 2;
    const double ry = height / 2;
    // arc() only adds curves, so the pen must already be at angle 0, the rightmost point.
    moveTo(x + width, y + ry);
    arc(x + rx, y + ry, rx, ry, 0, 2 * M_PI);
    addSegment({Segment::Kind::Close, 0, 0, x + width, y + ry});
}

void GraphicsPainter::drawRoundRect(double x, double y, double width, double height,
                                    double ellipseWidth, double ellipseHeight) {
    // Radii are half the ellipse size, capped at half the rectangle so opposite corners cannot
    // overlap. A radius of zero falls back to a plain rectangle.
    const double rx = std::min(std::abs(ellipseWidth) / 2, std::abs(width) / 2);
    const double ry = std::min(std::abs(ellipseHeight) / 2, std::abs(height) / 2);
    if (rx <= 0 || ry <= 0) {
        drawRect(x, y, width, height);
        return;
    }
    const double r = x + width;
    const double b = y + height;
    // With y growing downward, angles 0 to π/2 sweep the bottom-right corner. The path goes
    // bottom-right, bottom-left, top-left, top-right.
    moveTo(r, b - ry);
    arc(r - rx, b - ry, rx, ry, 0, M_PI / 2);
    lineTo(x + rx, b);
    arc(x + rx, b - ry, rx, ry, M_PI / 2, M_PI);
    lineTo(x, y + ry);
    arc(x + rx, y + ry, rx, ry, M_PI, 1.5 * M_PI);
    lineTo(r - rx, y);
    arc(r - rx, y + ry, rx, ry, 1.5 * M_PI, 2 * M_PI);
    lineTo(r, b - ry);
    addSegment({Segment::Kind::Close, 0, 0, r, b - ry});
}

void GraphicsPainter::drawCircle(double x, double y, double radius) {
    drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
}

void GraphicsPainter::end() {
    flushFill();
    // A stroke path holding only its starting Move draws nothing, since strokePath keeps no
    // segment from it.
    flushStrokes();
}

// One segment can go to both the open fill and the current stroke, so a path can be filled and
// outlined at once. strokes_ has an entry whenever line_ is set, because every change to line_ or
// strokes_ ends in startStrokePath. A Close leaves the pen where it was.
void GraphicsPainter::addSegment(const Segment& s) {
    if (fill_)
        fillPath_.push_back(s);
    if (line_)
        strokes_.back().path.push_back(s);
    if (s.kind != Segment::Kind::Close) {
        penX_ = s.x;
        penY_ = s.y;
    }
}

void GraphicsPainter::startStrokePath() {
    if (line_)
        strokes_.push_back({*line_, {{Segment::Kind::Move, 0, 0, penX_, penY_}}});
}

// The fill is painted before the strokes gathered while it was open, so the outlines lie on top;
// strokes then restart at the pen.
void GraphicsPainter::flushFill() {
    if (fill_)
        fillPath(fillPath_);
    fill_.reset();
    fillPath_.clear();
    flushStrokes();
}

void GraphicsPainter::flushStrokes() {
    for (const Stroke& stroke : strokes_)
        strokePath(stroke);
    strokes_.clear();
    startStrokePath();
}

// With a transform, each point, control points included, is taken to frame pixels here, and
// cairo's matrix should be the identity. With null, cairo's current matrix does the mapping. lastX
// and lastY hold the previous end point in the traced space.
void GraphicsPainter::tracePath(const std::vector<Segment>& path, const cairo_matrix_t* transform) {
    double lastX = 0.0;
    double lastY = 0.0;
    for (Segment s : path) {
        if (transform) {
            toDevice(*transform, s.x, s.y);
            toDevice(*transform, s.cx, s.cy);
        }
        switch (s.kind) {
            case Segment::Kind::Move:
                cairo_move_to(cr_, s.x, s.y);
                break;
            case Segment::Kind::Line:
                cairo_line_to(cr_, s.x, s.y);
                break;
            // The cubic's control points lie two thirds of the way from each end toward the
            // quadratic's control point, which converts exactly.
            case Segment::Kind::Curve:
                // A quadratic curve as the equivalent cubic.
                cairo_curve_to(cr_, lastX + 2.0 / 3 * (s.cx - lastX),
                               lastY + 2.0 / 3 * (s.cy - lastY), s.x + 2.0 / 3 * (s.cx - s.x),
                               s.y + 2.0 / 3 * (s.cy - s.y), s.x, s.y);
                break;
            case Segment::Kind::Close:
                cairo_close_path(cr_);
                break;
        }
        if (s.kind != Segment::Kind::Close) {
            lastX = s.x;
            lastY = s.y;
        }
    }
}

void GraphicsPainter::fillPath(const std::vector<Segment>& path) {
    // Fill in frame pixels, so the visible part can be cut out of long polygons.
    DeviceBox box;
    // A path with no curves is a polygon the clipper can cut. A path with no Line or Curve
    // encloses no area.
    bool straight = true;
    bool drawsSomething = false;
    for (const Segment& s : path) {
        double x = s.x, y = s.y;
        toDevice(device_, x, y);
        box.add(x, y);
        if (s.kind == Segment::Kind::Curve) {
            double cx = s.cx, cy = s.cy;
            toDevice(device_, cx, cy);
            box.add(cx, cy);  // a quadratic curve stays inside its control triangle
            straight = false;
        }
        if (s.kind == Segment::Kind::Line || s.kind == Segment::Kind::Curve)
            drawsSomething = true;
    }
    // The visible area in frame pixels with a one-pixel margin. A path of Moves only, or one
    // wholly outside this area, is skipped and nothing is drawn.
    const DeviceBox visible{-1, -1, visibleWidth_ + 1, visibleHeight_ + 1};
    if (!drawsSomething || !box.intersects(visible))
        return;

    cairo_save(cr_);
    // Points are already in frame pixels, so cairo draws them untransformed; restore brings back
    // the caller's matrix.
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    // Only a straight path that reaches past the visible box is clipped. Each subpath, split at
    // its Moves, is cut to the box as a polygon, so huge polygons that are mostly off-screen cost
    // little to fill. Curved paths, and paths wholly inside, are traced as they are.
    if (straight && !box.inside(visible)) {
        const PolygonClipper clipper(visible.left, visible.top, visible.right, visible.bottom);
        std::vector<ClipPoint> polygon;
        // Emits the gathered polygon cut to the box, then empties it. If the clipper returns no
        // points, no subpath is added.
        auto submit = [&] {
            const auto clipped = clipper.clip(polygon);
            for (std::size_t i = 0; i < clipped.size(); ++i) {
                (i == 0 ? cairo_move_to : cairo_line_to)(cr_, clipped[i].x, clipped[i].y);
            }
            if (!clipped.empty())
                cairo_close_path(cr_);
            polygon.clear();
        };
        for (const Segment& s : path) {
            // Close adds no point, since each polygon is closed after clipping anyway.
            if (s.kind == Segment::Kind::Close)
                continue;
            if (s.kind == Segment::Kind::Move)
                submit();
            double x = s.x, y = s.y;
            toDevice(device_, x, y);
            polygon.push_back({x, y});
        }
        submit();
    } else {
        tracePath(path, &device_);
        cairo_close_path(cr_);
    }
    // With even-odd, overlapping subpaths of one fill leave holes: a circle drawn inside a
    // rectangle cuts it out.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);

    const FillStyle& fill = *fill_;
    // A bitmap fill ignores the fill's alpha and uses only the painter's. A colour fill multiplies
    // them: 0.5 with a fill alpha of 0.4 paints at 0.2.
    const double alpha = alpha_ * (fill.bitmap ? 1.0 : fill.alpha);
    if (!fill.bitmap) {
        setSourceColor(cr_, fill.color, alpha);
        cairo_fill(cr_);
    } else {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(fill.bitmap);
        cairo_matrix_t toFrame;  // bitmap pixels to frame pixels
        // The fill matrix takes bitmap space to drawing space, then device_ takes that to frame
        // pixels. The pattern needs the inverse of the product: frame pixels to bitmap pixels.
        cairo_matrix_multiply(&toFrame, &fill.matrix, &device_);
        // A singular matrix, such as a zero scale, has no inverse, and then nothing is painted.
        if (cairo_matrix_invert(&toFrame) == CAIRO_STATUS_SUCCESS) {
            cairo_pattern_set_matrix(pattern, &toFrame);
            // REPEAT tiles the bitmap; PAD stretches its edge pixels outward.
            cairo_pattern_set_extend(pattern, fill.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(pattern,
                                     fill.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
            cairo_set_source(cr_, pattern);
            // A non-zero shear term in the inverse means the bitmap is not axis-aligned in the
            // frame.
            const bool rotated = toFrame.xy != 0.0 || toFrame.yx != 0.0;
            // Opaque fills may take the coverage route for rotated bitmaps. Translucent ones clip
            // to the path and paint with alpha, since cairo_fill takes no alpha.
            if (alpha >= 1.0) {
                if (!rotated || !fillThroughCoverage())
                    cairo_fill(cr_);
            } else {
                cairo_clip(cr_);
                cairo_paint_with_alpha(cr_, alpha);
            }
        }
        cairo_pattern_destroy(pattern);
    }
    // The current path is not part of cairo's saved state. A path left when the matrix could not
    // be inverted would survive restore, so it is cleared here.
    cairo_new_path(cr_);
    cairo_restore(cr_);
}

bool GraphicsPainter::fillThroughCoverage() {
    // cairo fills a slanted path row by row, compositing each row on its own; for a rotated
    // bitmap each of those composites pays pixman's whole set-up for sampling it. The path's
    // coverage drawn into an A8 image and the bitmap composited through it once give the same
    // pixels (the same scan conversion, sample positions and blend) at a fraction of the cost.
    // That holds where cairo would take that row-by-row way and over the same extents, whose
    // centre cairo's sampling offsets depend on: a path inside the target (one the target's edge
    // cuts has its extents cut too) and not made only of level and upright edges (those cairo
    // fills as boxes).
    cairo_surface_t* target = cairo_get_target(cr_);
    // The coverage shares the target's pixel grid; a translucent group's starts elsewhere.
    if (cairo_get_group_target(cr_) != target ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
    // Under the identity matrix set by fillPath, the fill extents are frame pixels. They must be
    // non-empty and inside the target; otherwise the caller falls back to cairo_fill.
    if (x0 < 0 || y0 < 0 || x1 > width || y1 > height || x1 <= x0 || y1 <= y0)
        return false;
    // The copied path keeps its curves, which slanted() counts as slanted. The copy is destroyed
    // on both ways out.
    cairo_path_t* path = cairo_copy_path(cr_);
    if (!slanted(*path)) {
        cairo_path_destroy(path);
        return false;
    }
    // The extents are rounded out to whole pixels: x from 10.3 to 20.6 gives columns 10 to 21.
    // This box is both the clip and the area cleared afterwards.
    const int left = static_cast<int>(std::floor(x0));
    const int top = static_cast<int>(std::floor(y0));
    const int right = static_cast<int>(std::ceil(x1));
    const int bottom = static_cast<int>(std::ceil(y1));
    // The A8 coverage is kept between calls and only grows, to at least the target's size, so it
    // shares the target's pixel coordinates. It starts transparent, and every use clears what it
    // wrote.
    if (!coverage_ || cairo_image_surface_get_width(coverage_.get()) < width ||
        cairo_image_surface_get_height(coverage_.get()) < height) {
        const int w =
            coverage_ ? std::max(width, cairo_image_surface_get_width(coverage_.get())) : width;
        const int h =
            coverage_ ? std::max(height, cairo_image_surface_get_height(coverage_.get())) : height;
        coverage_.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    }
    {
        // The mask context copies cr_'s fill rule, tolerance and antialias so its scan conversion
        // matches a direct fill. The block scope destroys the context before the coverage is
        // composited.
        CairoContextPtr mask(cairo_create(coverage_.get()));
        cairo_append_path(mask.get(), path);
        cairo_set_fill_rule(mask.get(), cairo_get_fill_rule(cr_));
        cairo_set_tolerance(mask.get(), cairo_get_tolerance(cr_));
        cairo_set_antialias(mask.get(), cairo_get_antialias(cr_));
        cairo_fill(mask.get());
    }
    cairo_path_destroy(path);
    cairo_save(cr_);
    cairo_new_path(cr_);
    // Clipping to the rounded extents limits the composite to that box. The source is the bitmap
    // pattern fillPath set.
    cairo_rectangle(cr_, left, top, right - left, bottom - top);
    cairo_clip(cr_);
    cairo_mask_surface(cr_, coverage_.get(), 0, 0);
    cairo_restore(cr_);

    // Only the rows and columns just covered are zeroed, so the next call starts from an empty
    // mask without clearing the whole surface. A8 has one byte per pixel, so column left is byte
    // left.
    cairo_surface_flush(coverage_.get());
    unsigned char* data = cairo_image_surface_get_data(coverage_.get());
    const int stride = cairo_image_surface_get_stride(coverage_.get());
    for (int y = top; y < bottom; ++y)
        std::memset(data + static_cast<std::ptrdiff_t>(y) * stride + left, 0, right - left);
    cairo_surface_mark_dirty_rectangle(coverage_.get(), left, top, right - left, bottom - top);
    return true;
}

void GraphicsPainter::strokePath(const Stroke& stroke) {
    const StrokeStyle& style = stroke.style;
    // Hairlines and unscaled lines are stroked in frame pixels.
    const bool inPixels = style.thickness <= 0.0 || !style.scaled;
    // A thickness of zero or less is a hairline, one frame pixel wide at any scale.
    const double pixelWidth = style.thickness <= 0.0 ? 1.0 : style.thickness;
    // A scaled line's half width in frame pixels uses the largest stretch: thickness 4 under scale
    // 3 gives 6.
    const double halfWidth = inPixels ? pixelWidth / 2 : style.thickness / 2 * maxScale(device_);
    // How far from a segment its stroke can reach, caps and joints included, in frame pixels.
    const double reach = halfWidth * std::max(style.miterLimit, 2.0) + 2.0;
    // For example, half width 6 with miter limit 4 reaches 6 * 4 + 2 = 26 pixels, so the visible
    // box grows by 26 on every side.
    const DeviceBox visible{-reach, -reach, visibleWidth_ + reach, visibleHeight_ + reach};

    // Device boxes of each segment, to drop those that cannot touch the visible area. Joints and
    // caps are kept exact by keeping one hidden segment on each side of every visible one.
    std::vector<Segment> kept;
    kept.reserve(stroke.path.size());
    const auto& path = stroke.path;
    std::size_t start = 0;
    // Every stroke path begins with a Move, and each later subpath starts at the Move that ended
    // the scan of the previous one.
    while (start < path.size()) {
        std::size_t stop = start + 1;
        while (stop < path.size() && path[stop].kind != Segment::Kind::Move)
            ++stop;
        // [start, stop): one subpath beginning with its Move.
        const bool closed = path[stop - 1].kind == Segment::Kind::Close;
        // shown[k] tells whether segment k, from the previous point to this one, can touch the
        // visible box; index 0, the Move, stays 0.
        std::vector<char> shown(stop - start, 0);
        DeviceBox whole;
        double lastX = path[start].x, lastY = path[start].y;
        toDevice(device_, lastX, lastY);
        whole.add(lastX, lastY);
        for (std::size_t i = start + 1; i < stop; ++i) {
            const Segment& s = path[i];
            DeviceBox box;
            box.add(lastX, lastY);
            double x = s.x, y = s.y;
            toDevice(device_, x, y);
            box.add(x, y);
            if (s.kind == Segment::Kind::Curve) {
                double cx = s.cx, cy = s.cy;
                toDevice(device_, cx, cy);
                box.add(cx, cy);
            }
            shown[i - start] = box.intersects(visible);
            whole.add(box.left, box.top);
            whole.add(box.right, box.bottom);
            lastX = x;
            lastY = y;
        }
        if (closed) {
            // A closed outline is drawn whole (its joints wrap around) or not at all.
            if (whole.intersects(visible))
                kept.insert(kept.end(), path.begin() + start, path.begin() + stop);
        } else {
            bool penDown = false;
            for (std::size_t i = start + 1; i < stop; ++i) {
                const std::size_t k = i - start;
                // A segment is kept if it or a neighbour is shown; k > 1 stops the Move at index 0
                // from counting as a neighbour. For example, in a ten-segment line where only
                // segment 5 shows, segments 4 to 6 are kept.
                const bool keep =
                    shown[k] || (k > 1 && shown[k - 1]) || (k + 1 < shown.size() && shown[k + 1]);
                if (!keep) {
                    penDown = false;
                    continue;
                }
                // After a gap, a Move to the previous segment's end starts a new piece, so kept
                // pieces are not joined across dropped ones.
                if (!penDown)
                    kept.push_back({Segment::Kind::Move, 0, 0, path[i - 1].x, path[i - 1].y});
                kept.push_back(path[i]);
                penDown = true;
            }
        }
        start = stop;
    }
    if (kept.empty())
        return;

    cairo_save(cr_);
    cairo_new_path(cr_);
    // Pixel-unit strokes trace pre-transformed points under the identity, so the width stays in
    // frame pixels. Scaled strokes trace drawing units under device_, so cairo scales the width
    // with them, unevenly under a non-uniform scale.
    if (inPixels) {
        cairo_identity_matrix(cr_);
        tracePath(kept, &device_);
        cairo_set_line_width(cr_, pixelWidth);
    } else {
        cairo_set_matrix(cr_, &device_);
        tracePath(kept, nullptr);
        cairo_set_line_width(cr_, style.thickness);
    }
    // Any cap or joint value other than the two named ones becomes round.
    cairo_set_line_cap(cr_, style.caps == LineCaps::None     ? CAIRO_LINE_CAP_BUTT
                            : style.caps == LineCaps::Square ? CAIRO_LINE_CAP_SQUARE
                                                             : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, style.joints == LineJoints::Bevel   ? CAIRO_LINE_JOIN_BEVEL
                             : style.joints == LineJoints::Miter ? CAIRO_LINE_JOIN_MITER
                                                                 : CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr_, style.miterLimit);
    // Stroke alpha multiplies the painter's alpha, as fill alpha does for colour fills.
    setSourceColor(cr_, style.color, style.alpha * alpha_);
    // The pen is shaped by the drawing's transform, so stroke in its units.
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

}  // namespace rt

/*
 * Draws a Stage's display list into a frame-sized cairo image. render fills the frame with the
 * stage colour unless a full-frame opaque bitmap covers it, walks the children, then flushes the
 * surface, replaces a context in error and ends each cache's frame. Containers whose box lies
 * beyond the frame plus a margin are skipped, and that box is worked out only when cheap; large
 * containers filter their children through kept boxes. Vector drawings are offered to the tile,
 * shape and still caches before the painter draws them directly. Bitmaps at whole pixels are
 * pasted by bands, and text goes through its own cache. drawn_ collects the frame areas drawn.
 */
#include "runtime/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/PixelBuffer.h"
#include "runtime/display/PixelSnapping.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/CairoState.h"
#include "runtime/render/DrawingStamp.h"
#include "runtime/render/FrameSurface.h"
#include "runtime/render/PngFile.h"

namespace rt {

namespace {

// Tolerance for comparing matrix entries with 0 and 1.
bool near(double a, double b) {
    return std::abs(a - b) < 1e-3;
}

// The font files that ship with the program stand in for the families content asks for.
std::string fontFamily(const std::string& requested) {
    // Names beginning with "dejavu" pass through unchanged; others are matched by substring in
    // lower case. Example: "Courier New" gives the mono family, "Times New Roman" the serif family
    // and "Arial" the sans family.
    std::string name = requested;
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    if (name.rfind("dejavu", 0) == 0)
        return requested;
    if (name == "_typewriter" || name.find("courier") != std::string::npos ||
        name.find("mono") != std::string::npos) {
        return "DejaVu Sans Mono";
    }
    if (name == "_serif" || name.find("times") != std::string::npos ||
        name.find("georgia") != std::string::npos || name == "serif") {
        return "DejaVu Serif";
    }
    return "DejaVu Sans";
}

// No line gives nullopt, which the painter takes as no stroke. Unknown cap or joint names fall
// back to Round, and any scaleMode other than "none" is scaled.
std::optional<StrokeStyle> strokeStyle(const gfx::LineStyle& line) {
    if (!line.hasLine())
        return std::nullopt;
    StrokeStyle style;
    style.thickness = line.thickness;
    style.color = line.color;
    style.alpha = line.alpha;
    style.caps = line.caps == "none"     ? LineCaps::None
                 : line.caps == "square" ? LineCaps::Square
                                         : LineCaps::Round;
    style.joints = line.joints == "bevel"   ? LineJoints::Bevel
                   : line.joints == "miter" ? LineJoints::Miter
                                            : LineJoints::Round;
    style.miterLimit = line.miterLimit;
    style.scaled = line.scaleMode != "none";
    return style;
}

// How far strokes reach beyond the drawing's bounds (which hold half of each line's
// thickness), in the drawing's units: miter points, square caps, hairlines.
double strokeOverhang(const Graphics& graphics) {
    // The maximum over every line style of half the thickness times max(miterLimit, 1.5). Example:
    // thickness 4 with miterLimit 3 gives 6; with miterLimit 1 it gives 3.
    double overhang = 0.0;
    for (const auto& command : graphics.commands()) {
        if (const auto* line = std::get_if<gfx::LineStyle>(&command); line && line->hasLine()) {
            overhang = std::max(overhang, line->thickness / 2 * std::max(line->miterLimit, 1.5));
        }
    }
    return overhang;
}

// How far beyond its box (which holds half of each line's thickness) a container's drawing may
// still show, in frame pixels: the points of mitred joints and square caps, antialiasing.
constexpr double containerMargin = 32.0;
// Children a container may have for its box to be worked out just to skip it.
constexpr int maxChildrenToMeasure = 16;
// Objects with stale boxes a container's box may be worked out over just to skip it.
constexpr int maxStaleToMeasure = 32;
// Children from which a container's children are passed over by their kept boxes.
constexpr std::size_t minChildrenToIndex = 64;
// Frames a large container's kept boxes outlive its last drawing.
constexpr std::uint64_t childBoxesKeepFrames = 60;

}  // namespace

// The context draws on surface_; the tile and still caches and drawn_ are sized to the frame.
Renderer::Renderer(int width, int height)
    : width_(width),
      height_(height),
      surface_(makeFrameSurface(width, height)),
      cr_(cairo_create(surface_.get())),
      tiles_(width, height),
      stills_(width, height),
      drawn_(width, height) {}

void Renderer::render(const Stage& stage) {
    cairo_t* cr = cr_.get();
    // Identity, so the background paint covers the whole frame.
    cairo_identity_matrix(cr);
    // Per-frame state is cleared before backgroundCoversFrame may set the backdrop again.
    drawn_.clear();
    backdrop_.reset();
    backdropBitmap_ = nullptr;
    if (!backgroundCoversFrame(stage)) {
        // SOURCE replaces the previous frame's pixels instead of blending over them; OVER is
        // restored for the content.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        setSourceColor(cr, stage.color(), 1.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    drawChildren(stage, stage.matrix(), 1.0);
    cairo_surface_flush(surface_.get());
    recoverFromError();
    // Surfaces of freed buffers are never drawn (a buffer is checked to be alive before its
    // surface is used): forgetting them now and then only keeps the table small.
    if (++frames_ % 32 == 0) {
        bitmaps_.prune();
        std::erase_if(childBoxes_, [&](const auto& item) {
            return item.second.lastUsed + childBoxesKeepFrames < frames_;
        });
    }
    // The caches end their frame after drawing, so that this frame's uses count.
    shapes_.endFrame();
    tiles_.endFrame();
    stills_.endFrame();
    texts_.endFrame();
}

bool Renderer::backgroundCoversFrame(const Stage& stage) {
    // Follows the first visible child down from the stage while it is a plain container (no
    // drawing of its own, no alpha) to the first leaf drawn.
    const DisplayObjectContainer* container = &stage;
    Matrix device = stage.matrix();
    // At most 64 levels are followed.
    for (int depth = 0; depth < 64; ++depth) {
        const DisplayObject* first = nullptr;
        for (const auto& child : container->children()) {
            if (child->visible() && child->alpha() > 0.0) {
                first = child.get();
                break;
            }
        }
        // The first child that shows must be fully opaque; anything under it would otherwise show
        // through.
        if (!first || first->alpha() < 1.0)
            return false;
        device = first->matrix().then(device);
        const Kind kind = kindOf(*first);
        if (kind == Kind::Sprite || kind == Kind::Container) {
            // A sprite's own drawing lies under its children, so it would show through as the
            // background.
            if (kind == Kind::Sprite && !static_cast<const Sprite&>(*first).graphics().empty())
                return false;
            container = static_cast<const DisplayObjectContainer*>(first);
            continue;
        }
        if (kind != Kind::Bitmap)
            return false;
        // A whole-pixel copy (as drawBitmap makes it) of opaque pixels over the whole frame.
        const auto& bitmap = static_cast<const Bitmap&>(*first);
        const auto& data = bitmap.bitmapData();
        if (!data || data->disposed())
            return false;
        const bool unscaled =
            near(device.a, 1) && near(device.d, 1) && near(device.b, 0) && near(device.c, 0);
        const std::string& snapping = bitmap.pixelSnapping();
        const bool snap =
            snapping == PixelSnapping::ALWAYS || (snapping == PixelSnapping::AUTO && unscaled);
        // The same whole-pixel rule drawBitmap uses, so the bitmap is later drawn exactly as
        // judged here.
        if (!unscaled || !(snap || !bitmap.smoothing()))
            return false;
        const double left = std::round(device.tx);
        const double top = std::round(device.ty);
        // The bitmap must start at or before (0, 0) and reach both far edges. Example: with a
        // width of 800, left -10 and a bitmap 810 wide ends exactly at 800.
        if (left > 0 || top > 0 || left + data->width() < width_ ||
            top + data->height() < height_ || !bitmaps_.opaque(*data)) {
            return false;
        }
        // The backdrop's left and top are whole and at most 0.
        const int x = static_cast<int>(left);
        const int y = static_cast<int>(top);
        // The stamp mixes the data object, its shared pixels, its version and the offset, negated
        // so it is never negative.
        std::uint64_t stamp = hashBasis;
        for (std::uint64_t v :
             {reinterpret_cast<std::uintptr_t>(data.get()),
              reinterpret_cast<std::uintptr_t>(data->sharedPixels().get()), data->version(),
              static_cast<std::uint64_t>(-x), static_cast<std::uint64_t>(-y)}) {
            stamp = hashMix(stamp, v);
        }
        // The stage colour is then skipped; the bitmap itself is still drawn by drawChildren.
        // backdropBitmap_ keeps drawBitmap from marking it as drawn.
        backdrop_ = Backdrop{bitmaps_.surfaceFor(*data), x, y, stamp};
        backdropBitmap_ = &bitmap;
        return true;
    }
    return false;
}

void Renderer::recoverFromError() {
    const cairo_status_t status = cairo_status(cr_.get());
    if (status == CAIRO_STATUS_SUCCESS)
        return;
    // A context in error draws nothing ever again: report it and start the next frame afresh.
    std::cerr << "warning: a frame could not be drawn in full (" << cairo_status_to_string(status)
              << ")\n";
    // The new context draws on the same surface but starts with default state: matrix, clip and
    // groups are lost.
    cr_.reset(cairo_create(surface_.get()));
}

// toFrame is used as the object's whole device matrix, and the object's own matrix is not applied;
// only its alpha is.
void Renderer::draw(const DisplayObject& object, const Matrix& toFrame, double alpha) {
    if (object.visible())
        drawContent(object, toFrame, alpha * object.alpha());
    cairo_surface_flush(surface_.get());
    recoverFromError();
}

const std::uint8_t* Renderer::pixels() const {
    return cairo_image_surface_get_data(surface_.get());
}

int Renderer::stride() const {
    return cairo_image_surface_get_stride(surface_.get());
}

// Coordinates outside the frame give 0; inside it, the pixel is returned unpremultiplied.
std::uint32_t Renderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const auto* row = reinterpret_cast<const std::uint32_t*>(pixels() + y * stride());
    return PixelBuffer::unpremultiply(row[x]);
}

void Renderer::writePng(const std::filesystem::path& path) const {
    writePngFile(surface_.get(), path);
}

// One pixel of slack on each side lets boxes that only touch the frame's edge through antialiasing
// count.
bool Renderer::onFrame(const Rectangle& box) const {
    return box.right() >= -1.0 && box.x <= width_ + 1.0 && box.bottom() >= -1.0 &&
           box.y <= height_ + 1.0;
}

void Renderer::drawObject(const DisplayObject& object, const Matrix& parent, double alpha) {
    if (!object.visible())
        return;
    const double a = alpha * object.alpha();
    if (a <= 0.0)
        return;
    // The object's matrix is applied first, then its parent's.
    drawContent(object, object.matrix().then(parent), a);
}

Renderer::Kind Renderer::kindOf(const DisplayObject& object) {
    // Kinds are cached by dynamic type, with the last type checked first as a shortcut.
    const std::type_info* type = &typeid(object);
    // Neighbours in the display list are mostly of one class.
    if (type == lastType_)
        return lastKind_;
    if (auto found = kinds_.find(type); found != kinds_.end()) {
        lastType_ = type;
        lastKind_ = found->second;
        return found->second;
    }
    Kind kind = Kind::Other;
    // Order matters: Shape is tested before Sprite, and Sprite before the container it also is.
    if (dynamic_cast<const SimpleButton*>(&object))
        kind = Kind::Button;
    else if (dynamic_cast<const Bitmap*>(&object))
        kind = Kind::Bitmap;
    else if (dynamic_cast<const TextField*>(&object))
        kind = Kind::Text;
    else if (dynamic_cast<const Shape*>(&object))
        kind = Kind::Shape;
    else if (dynamic_cast<const Sprite*>(&object))
        kind = Kind::Sprite;
    else if (dynamic_cast<const DisplayObjectContainer*>(&object))
        kind = Kind::Container;
    kinds_.emplace(type, kind);
    return kind;
}

void Renderer::drawContent(const DisplayObject& object, const Matrix& device, double a) {
    // A zero scale shows nothing, and cairo refuses such a transform by putting the whole
    // context into an error state that blanks every later frame.
    if (a <= 0.0 || !device.invertible())
        return;
    const Kind kind = kindOf(object);
    if (kind == Kind::Button) {
        // The button's current state is drawn through drawObject, so that state's own matrix and
        // alpha apply.
        if (const auto& state = static_cast<const SimpleButton&>(object).currentState())
            drawObject(*state, device, a);
    } else if (kind == Kind::Bitmap) {
        drawBitmap(static_cast<const Bitmap&>(object), device, a);
    } else if (kind == Kind::Text) {
        drawText(static_cast<const TextField&>(object), device, a);
    } else if (kind == Kind::Shape) {
        drawGraphics(static_cast<const Shape&>(object).graphics(), device, a);
    } else if (kind == Kind::Sprite || kind == Kind::Container) {
        const auto& container = static_cast<const DisplayObjectContainer&>(object);
        if (!containerMayShow(container, device))
            return;
        const auto* sprite = kind == Kind::Sprite ? &static_cast<const Sprite&>(object) : nullptr;
        const Graphics* graphics =
            sprite && !sprite->graphics().empty() ? &sprite->graphics() : nullptr;
        // Group alpha: overlapping parts of a translucent container do not show through each other.
        bool group = false;
        // With one item showing, multiplying its alpha gives the same pixels as a group, so only
        // two or more items need one.
        if (object.alpha() < 1.0) {
            std::size_t items = graphics ? 1 : 0;
            for (const auto& child : container.children()) {
                if (child->visible() && child->alpha() > 0.0)
                    ++items;
            }
            group = items > 1;
        }
        if (!group) {
            if (graphics)
                drawGraphics(*graphics, device, a);
            drawChildren(container, device, a);
            return;
        }
        const auto local = object.localBounds(true);
        if (!local)
            return;
        double overhang = graphics ? strokeOverhang(*graphics) : 0.0;
        const Rectangle box = device.transformRect(
            Rectangle(local->x - overhang, local->y - overhang, local->width + 2 * overhang,
                      local->height + 2 * overhang));
        // Children's miter points may reach a little beyond their bounds too.
        const double left = std::max(0.0, std::floor(box.x) - 8);
        const double top = std::max(0.0, std::floor(box.y) - 8);
        const double right = std::min<double>(width_, std::ceil(box.right()) + 8);
        const double bottom = std::min<double>(height_, std::ceil(box.bottom()) + 8);
        if (right <= left || bottom <= top)
            return;
        drawn_.mark(Rectangle(left, top, right - left, bottom - top));
        cairo_t* cr = cr_.get();
        cairo_save(cr);
        // The clip is set in frame pixels. Content in the group is drawn at alpha 1 and the whole
        // group is then painted at a; caches drawing into this group are why ImageBands checks for
        // a group target.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        cairo_clip(cr);
        cairo_push_group(cr);
        if (graphics)
            drawGraphics(*graphics, device, 1.0);
        drawChildren(container, device, 1.0);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, a);
        cairo_restore(cr);
    }
}

bool Renderer::cheapToMeasure(const DisplayObjectContainer& container, int& budget) {
    // More than 16 children is not cheap. Each child without a current box spends one unit of a
    // budget shared by the whole subtree, and nested containers are checked recursively. Example:
    // a budget of 32 runs out on the 33rd stale child.
    if (container.numChildren() > maxChildrenToMeasure)
        return false;
    for (const auto& child : container.children()) {
        if (child->currentLocalBounds())
            continue;
        if (--budget < 0)
            return false;
        const Kind kind = kindOf(*child);
        if ((kind == Kind::Sprite || kind == Kind::Container) &&
            !cheapToMeasure(static_cast<const DisplayObjectContainer&>(*child), budget)) {
            return false;
        }
    }
    return true;
}

bool Renderer::containerMayShow(const DisplayObjectContainer& container, const Matrix& device) {
    // Most of a level's objects are small containers beyond the frame: their boxes, kept until
    // something in them changes, spare a visit to each of their pieces. A box that is not
    // current is only worked out when that is cheap: a container holding the level, say, has
    // something moving in it every frame, and working out its box would cost more than the
    // visit.
    const std::optional<Rectangle>* local = container.currentLocalBounds();
    std::optional<Rectangle> computed;
    if (!local) {
        int budget = maxStaleToMeasure;
        if (!cheapToMeasure(container, budget))
            return true;
        computed = container.localBounds(true);
        local = &computed;
    }
    // No bounds: the container is drawn only when it has no children.
    if (!*local)
        return container.numChildren() == 0;
    const Rectangle box = device.transformRect(**local);
    // The frame is grown by 32 pixels on each side, so mitre points and antialiasing beyond the
    // box still count.
    return box.right() >= -containerMargin && box.x <= width_ + containerMargin &&
           box.bottom() >= -containerMargin && box.y <= height_ + containerMargin;
}

void Renderer::drawChildren(const DisplayObjectContainer& container, const Matrix& device,
                            double alpha) {
    const auto& children = container.children();
    // Fewer than 64 children, or a matrix that cannot be inverted, means every child is visited.
    if (children.size() < minChildrenToIndex || !device.invertible()) {
        for (const auto& child : children)
            drawObject(*child, device, alpha);
        return;
    }
    // The frame, with the margin containers are judged by, in the container's space.
    const Rectangle view = device.inverted().transformRect(
        Rectangle(-containerMargin, -containerMargin, width_ + 2 * containerMargin,
                  height_ + 2 * containerMargin));
    ChildBoxes& boxes = childBoxes_[&container];
    boxes.lastUsed = frames_;
    // The predicate admits only container children whose boxes are current or cheap to work out.
    boxes.update(container, [&](const DisplayObject& child) {
        const Kind kind = kindOf(child);
        if (kind != Kind::Sprite && kind != Kind::Container)
            return false;
        int budget = maxStaleToMeasure;
        return child.currentLocalBounds() != nullptr ||
               cheapToMeasure(static_cast<const DisplayObjectContainer&>(child), budget);
    });
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!boxes.beyond(i, view))
            drawObject(*children[i], device, alpha);
    }
}

void Renderer::drawGraphics(const Graphics& graphics, const Matrix& device, double alpha) {
    if (graphics.empty())
        return;
    const auto bounds = graphics.bounds(true);
    if (!bounds)
        return;
    const double overhang = strokeOverhang(graphics);
    // The drawing's bounds are grown by the stroke overhang; the result is used both to skip the
    // drawing and for the caches.
    const Rectangle reach(bounds->x - overhang, bounds->y - overhang, bounds->width + 2 * overhang,
                          bounds->height + 2 * overhang);
    // Frame pixels the drawing can touch.
    const Rectangle box = device.transformRect(reach);
    if (!onFrame(box))
        return;
    // Replays the drawing's commands into the painter with matrix m; each cache calls it to fill
    // its own images, and the direct path calls it with the frame matrix.
    auto paint = [&](cairo_t* cr, const Matrix& m) {
        // The frame, or a cached image, is all that can show.
        cairo_surface_t* target = cairo_get_target(cr);
        // The target's own size is what the painter treats as visible, so a cached image limits it
        // to that image.
        painter_.begin(cr, toCairo(m), alpha, cairo_image_surface_get_width(target),
                       cairo_image_surface_get_height(target));
        for (const auto& command : graphics.commands()) {
            std::visit(
                [&](const auto& c) {
                    using T = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                        painter_.lineStyle(strokeStyle(c));
                    } else if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                        FillStyle fill;
                        fill.color = c.color;
                        fill.alpha = c.alpha;
                        painter_.beginFill(fill);
                    } else if constexpr (std::is_same_v<T, gfx::BeginBitmapFill>) {
                        FillStyle fill;
                        fill.bitmap = c.bitmap ? bitmaps_.surfaceFor(*c.bitmap) : nullptr;
                        // A disposed bitmap gives a null surface and alpha 0, which fills nothing.
                        fill.alpha = fill.bitmap ? 1.0 : 0.0;  // a disposed bitmap fills nothing
                        fill.matrix = toCairo(c.matrix);
                        fill.repeat = c.repeat;
                        fill.smooth = c.smooth;
                        painter_.beginFill(fill);
                    } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                        painter_.endFill();
                    } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                        painter_.moveTo(c.x, c.y);
                    } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                        painter_.lineTo(c.x, c.y);
                    } else if constexpr (std::is_same_v<T, gfx::CurveTo>) {
                        painter_.curveTo(c.cx, c.cy, c.x, c.y);
                    } else if constexpr (std::is_same_v<T, gfx::DrawRect>) {
                        painter_.drawRect(c.x, c.y, c.width, c.height);
                    } else if constexpr (std::is_same_v<T, gfx::DrawRoundRect>) {
                        // A NaN ellipse height means corners with the ellipse width for both axes.
                        const double eh =
                            std::isnan(c.ellipseHeight) ? c.ellipseWidth : c.ellipseHeight;
                        painter_.drawRoundRect(c.x, c.y, c.width, c.height, c.ellipseWidth, eh);
                    } else if constexpr (std::is_same_v<T, gfx::DrawCircle>) {
                        painter_.drawCircle(c.x, c.y, c.radius);
                    } else if constexpr (std::is_same_v<T, gfx::DrawEllipse>) {
                        painter_.drawEllipse(c.x, c.y, c.width, c.height);
                    }
                },
                command);
        }
        painter_.end();
    };
    // The tile cache gets drawn_ itself; when it declines, the shape cache, then the still cache,
    // then a direct paint are tried.
    if (tiles_.draw(cr_.get(), graphics, reach, device, alpha, paint, drawn_))
        return;
    if (!shapes_.draw(cr_.get(), graphics, device, alpha, paint) &&
        !stills_.draw(cr_.get(), graphics, reach, device, alpha, paint,
                      backdrop_ ? &*backdrop_ : nullptr, drawn_)) {
        paint(cr_.get(), device);
    }
    drawn_.mark(box);
}

void Renderer::drawBitmap(const Bitmap& bitmap, const Matrix& device, double alpha) {
    const auto& data = bitmap.bitmapData();
    if (!data || data->disposed())
        return;
    const int w = data->width();
    const int h = data->height();
    const Rectangle box = device.transformRect(Rectangle(0, 0, w, h));
    if (!onFrame(box))
        return;
    cairo_surface_t* surface = bitmaps_.surfaceFor(*data);
    if (!surface)
        return;
    // The backdrop bitmap is left out of drawn_.
    if (&bitmap != backdropBitmap_)
        drawn_.mark(box);

    cairo_t* cr = cr_.get();
    const bool unscaled =
        near(device.a, 1) && near(device.d, 1) && near(device.b, 0) && near(device.c, 0);
    const std::string& snapping = bitmap.pixelSnapping();
    const bool snap =
        snapping == PixelSnapping::ALWAYS || (snapping == PixelSnapping::AUTO && unscaled);
    const bool wholePixels = unscaled && (snap || !bitmap.smoothing());
    // Full alpha at whole pixels uses band paste whenever bands are known for the data.
    if (alpha >= 1.0 && wholePixels) {
        if (const ImageBands* bands = bitmaps_.bands(*data)) {
            bands->paste(cr, surface, static_cast<int>(std::lround(device.tx)),
                         static_cast<int>(std::lround(device.ty)));
            return;
        }
    }
    cairo_save(cr);
    if (wholePixels) {
        // Whole pixels: a plain copy of the bitmap's rows.
        cairo_identity_matrix(cr);
        // Rounded translation with nearest filtering copies the bitmap's pixels unchanged.
        cairo_set_source_surface(cr, surface, std::round(device.tx), std::round(device.ty));
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    } else {
        Matrix m = device;
        // Snapping or no smoothing rounds only the translation; the scale or rotation is kept.
        if (snap || !bitmap.smoothing()) {
            m.tx = std::round(m.tx);
            m.ty = std::round(m.ty);
        }
        setCairoMatrix(cr, m);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 bitmap.smoothing() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    }
    // SOURCE within the bitmap's rectangle replaces the pixels instead of blending them, with the
    // same result for opaque pixels.
    if (alpha >= 1.0 && wholePixels && bitmaps_.opaque(*data)) {
        // Opaque pixels at whole pixels: a row copy instead of a blend, the same pixels.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, std::round(device.tx), std::round(device.ty), w, h);
        cairo_fill(cr);
    } else if (alpha >= 1.0) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

void Renderer::drawText(const TextField& field, const Matrix& device, double alpha) {
    // The box size is in the field's own units; the background and text are drawn under the device
    // matrix.
    const double w = field.boxWidth();
    const double h = field.boxHeight();
    const Rectangle onScreen = device.transformRect(Rectangle(0, 0, w, h));
    if (!onFrame(onScreen))
        return;
    drawn_.mark(onScreen);
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    setCairoMatrix(cr, device);
    if (field.background()) {
        cairo_rectangle(cr, 0, 0, w, h);
        setSourceColor(cr, field.backgroundColor(), alpha);
        cairo_fill(cr);
    }
    const TextFormat& format = field.textFormat();
    TextBox box;
    box.text = field.text();
    // Unset formats default to Times New Roman (the serif family), size 12, black, left-aligned,
    // without leading.
    box.font = fontFamily(format.font.value_or("Times New Roman"));
    box.sizePx = format.size.value_or(12.0);
    box.color = format.color.value_or(0);
    box.bold = format.bold.value_or(false);
    box.italic = format.italic.value_or(false);
    box.leading = format.leading.value_or(0.0);
    const std::string align = format.align.value_or(TextFormatAlign::LEFT);
    box.align = align == TextFormatAlign::CENTER  ? TextBox::Align::Center
                : align == TextFormatAlign::RIGHT ? TextBox::Align::Right
                                                  : TextBox::Align::Left;
    box.width = w;
    box.height = h;
    box.wordWrap = field.wordWrap();
    // Empty text, or text the cache declines, is painted directly.
    if (box.text.empty() || !texts_.draw(cr, text_, box, device, alpha))
        text_.paint(cr, box, alpha);
    if (field.border()) {
        cairo_identity_matrix(cr);
        // The border is an axis-aligned rectangle from the two transformed corners, rounded and
        // offset by half a pixel, so the one-pixel line falls on pixel centres.
        double x0 = 0, y0 = 0, x1 = w, y1 = h;
        cairo_matrix_t m = toCairo(device);
        cairo_matrix_transform_point(&m, &x0, &y0);
        cairo_matrix_transform_point(&m, &x1, &y1);
        cairo_rectangle(cr, std::round(x0) + 0.5, std::round(y0) + 0.5, std::round(x1 - x0),
                        std::round(y1 - y0));
        setSourceColor(cr, 0x000000, alpha);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace rt

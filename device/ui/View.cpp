/*
 * Holds a view tree: each view keeps strong pointers to its children and a weak one to its parent,
 * a frame in its parent's coordinates, and bounds whose origin shifts what it shows. Every visible
 * change calls ViewChanges::mark so the screen knows to draw again. Resizing a view resizes its
 * children by their autoresizing masks and then calls layoutSubviews. Frame and alpha changes made
 * while an animation records go to Animation instead of being applied. Rendering and hit testing
 * both walk the tree, shifting by frame origin less bounds origin at each level: rendering goes
 * back to front, and hit testing front to back.
 */
#include "device/ui/View.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "device/ui/Animation.h"
#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/ViewChanges.h"

namespace dev {

namespace {

void setSource(cairo_t* cr, Color color, double alpha) {
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * alpha);
}

// One axis of autoresizing: the flexible parts among (leading margin, size, trailing margin)
// share the change of the parent's size in proportion to their present lengths, equally when
// they are all zero.
void resizeAxis(double& origin, double& length, double oldParent, double newParent,
                bool flexLeading, bool flexSize, bool flexTrailing) {
    // E.g. a parent growing from 320 to 480 with a child at 20 and 100 wide, left margin and width
    // flexible: the total is 120, so the origin grows by 26.67 and the width by 133.33. Negative
    // parts count as zero.
    const double delta = newParent - oldParent;
    const double parts[3] = {origin, length, oldParent - origin - length};
    const bool flexible[3] = {flexLeading, flexSize, flexTrailing};
    double total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (flexible[i]) {
            total += std::max(parts[i], 0.0);
            ++count;
        }
    }
    if (count == 0)
        return;
    double grow[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (flexible[i])
            grow[i] = total > 0 ? delta * std::max(parts[i], 0.0) / total : delta / count;
    }
    // Only origin and length are written; the trailing margin is whatever remains.
    origin += grow[0];
    length += grow[1];
}

}  // namespace

View::View(Rect frame) : frame_(frame), bounds_{{0, 0}, frame.size} {}

View::~View() = default;

void View::setFrame(Rect frame) {
    if (frame == frame_)
        return;
    // While an animation records, the start and end are handed over and the frame stays as it is
    // for now.
    if (Animation::recording()) {
        Animation::recordFrame(*this, frame_, frame);
        return;
    }
    const Size oldSize = bounds_.size;
    frame_ = frame;
    bounds_.size = frame.size;
    ViewChanges::mark();
    // Children are resized against the old size and then laid out; a move alone does neither.
    if (!(oldSize == frame.size)) {
        resizeSubviews(oldSize);
        layoutSubviews();
    }
}

void View::setBounds(Rect bounds) {
    if (bounds == bounds_)
        return;
    const Rect old = bounds_;
    bounds_ = bounds;
    // The frame keeps its centre when the size changes.
    frame_.origin.x += (old.size.width - bounds.size.width) / 2;
    frame_.origin.y += (old.size.height - bounds.size.height) / 2;
    frame_.size = bounds.size;
    ViewChanges::mark();
    if (!(old.size == bounds.size)) {
        resizeSubviews(old.size);
        layoutSubviews();
    }
    // boundsOriginChanged lets subclasses react when the shown part moves; ScrollView passes it to
    // its delegate.
    if (!(old.origin == bounds.origin))
        boundsOriginChanged();
}

void View::setCenter(Point center) {
    // Going through setFrame means the change is recorded during animations too.
    setFrame(
        Rect{{center.x - frame_.size.width / 2, center.y - frame_.size.height / 2}, frame_.size});
}

void View::setHidden(bool hidden) {
    if (hidden != hidden_) {
        hidden_ = hidden;
        ViewChanges::mark();
    }
}

void View::setAlpha(double alpha) {
    // Clamped before comparing, so e.g. 1.5 on a view already at 1 changes nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_)
        return;
    if (Animation::recording()) {
        Animation::recordAlpha(*this, alpha_, alpha);
        return;
    }
    alpha_ = alpha;
    ViewChanges::mark();
}

void View::setBackgroundColor(Color color) {
    if (!(color == background_)) {
        background_ = color;
        ViewChanges::mark();
    }
}

void View::setClipsToBounds(bool clips) {
    if (clips != clips_) {
        clips_ = clips;
        ViewChanges::mark();
    }
}

void View::setCornerRadius(double radius) {
    if (radius != cornerRadius_) {
        cornerRadius_ = radius;
        ViewChanges::mark();
    }
}

void View::resizeSubviews(Size oldSize) {
    using enum Autoresizing;
    for (const auto& child : children_) {
        const Autoresizing mask = child->autoresizing_;
        if (mask == None)
            continue;
        Rect f = child->frame_;
        resizeAxis(f.origin.x, f.size.width, oldSize.width, bounds_.size.width,
                   has(mask, FlexibleLeftMargin), has(mask, FlexibleWidth),
                   has(mask, FlexibleRightMargin));
        resizeAxis(f.origin.y, f.size.height, oldSize.height, bounds_.size.height,
                   has(mask, FlexibleTopMargin), has(mask, FlexibleHeight),
                   has(mask, FlexibleBottomMargin));
        // Calling setFrame on each child repeats the resize further down the tree.
        child->setFrame(f);
    }
}

void View::detach(const std::shared_ptr<View>& view) {
    if (auto parent = view->parent_.lock()) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
        view->parent_.reset();
    }
}

void View::addSubview(const std::shared_ptr<View>& view) {
    insertSubviewAt(view, children_.size());
}

void View::insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || view.get() == this)
        return;
    // Detaching first moves a view already in a tree, here or elsewhere; the index is clamped
    // afterwards because the list may have shrunk.
    detach(view);
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->parent_ = weak_from_this();
    ViewChanges::mark();
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view,
                              const std::shared_ptr<View>& sibling) {
    if (!view || view == sibling)
        return;
    detach(view);
    // Searched after detaching, so the index fits the list without the view; a sibling not found
    // puts the view on top.
    const auto at = std::find(children_.begin(), children_.end(), sibling);
    insertSubviewAt(view, at == children_.end() ? children_.size()
                                                : static_cast<std::size_t>(at - children_.begin()));
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    if (view && view->superview().get() == this)
        insertSubviewAt(view, children_.size());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    if (view && view->superview().get() == this)
        insertSubviewAt(view, 0);
}

void View::removeFromSuperview() {
    if (parent_.expired())
        return;
    // Needs the view to be owned by a shared_ptr, as shared_from_this does.
    detach(shared_from_this());
    ViewChanges::mark();
}

bool View::isDescendantOf(const View& ancestor) const {
    // A view counts as a descendant of itself.
    for (const View* v = this; v; v = v->parent_.lock().get()) {
        if (v == &ancestor)
            return true;
    }
    return false;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Depth first, the view itself before its children; the first match wins.
    if (tag_ == tag)
        return shared_from_this();
    for (const auto& child : children_) {
        if (auto found = child->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

void View::addGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer) {
    // Adding the same recognizer twice keeps a single entry.
    if (!recognizer ||
        std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) {
        return;
    }
    recognizers_.push_back(recognizer);
    recognizer->attach(weak_from_this());
}

void View::removeGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer) {
    recognizers_.erase(std::remove(recognizers_.begin(), recognizers_.end(), recognizer),
                       recognizers_.end());
}

Point View::convertToAncestor(Point point, const View* ancestor) const {
    // Each level adds its frame origin less its bounds origin; a null ancestor converts all the
    // way to the root's coordinates.
    for (const View* v = this; v && v != ancestor; v = v->parent_.lock().get()) {
        point.x += v->frame_.origin.x - v->bounds_.origin.x;
        point.y += v->frame_.origin.y - v->bounds_.origin.y;
    }
    return point;
}

Point View::convertFromAncestor(Point point, const View* ancestor) const {
    const Point origin = convertToAncestor({0, 0}, ancestor);
    return {point.x - origin.x, point.y - origin.y};
}

std::shared_ptr<View> View::hitTest(Point point) {
    // point is in this view's bounds coordinates. A hidden view, a nearly transparent one (alpha
    // at most 0.01) or a non-interactive one takes nothing, and neither does any child of it.
    if (hidden_ || alpha_ <= 0.01 || !interactive_)
        return nullptr;
    if (!bounds_.contains(point))
        return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const View& child = **it;
        const Point local{point.x - child.frame_.origin.x + child.bounds_.origin.x,
                          point.y - child.frame_.origin.y + child.bounds_.origin.y};
        if (auto hit = (*it)->hitTest(local))
            return hit;
        // A visible modal child takes any touch that comes to it unanswered, even outside its own
        // bounds, so views behind it get none.
        if (child.modal_ && !child.hidden_ && child.alpha_ > 0.01)
            return *it;
    }
    // Otherwise the view takes the touch only if it takes touches; if not, the parent goes on to
    // the next child down.
    return takesTouches() ? shared_from_this() : nullptr;
}

void View::roundedRectPath(cairo_t* cr) const {
    const double w = bounds_.size.width;
    const double h = bounds_.size.height;
    const double x = bounds_.origin.x;
    const double y = bounds_.origin.y;
    // The radius is capped at half the shorter side; e.g. radius 8 on a view 10 points tall
    // becomes 5. The path is in bounds coordinates, with corners traced clockwise from the top
    // right.
    const double r = std::min({cornerRadius_, w / 2, h / 2});
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    constexpr double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void View::render(cairo_t* cr, double parentAlpha) const {
    // Alpha multiplies down the tree, so a half-transparent parent halves its children's alpha.
    const double alpha = parentAlpha * alpha_;
    if (hidden_ || alpha <= 0.0 || bounds_.size.width <= 0 || bounds_.size.height <= 0)
        return;
    cairo_save(cr);
    // After this, the view's bounds and its children's frames line up with the drawing
    // coordinates.
    cairo_translate(cr, frame_.origin.x - bounds_.origin.x, frame_.origin.y - bounds_.origin.y);
    if (background_.alpha > 0) {
        roundedRectPath(cr);
        setSource(cr, background_, alpha);
        cairo_fill(cr);
    }
    // The background is filled before the clip, and the rounded clip then limits the content and
    // every child.
    if (clips_) {
        roundedRectPath(cr);
        cairo_clip(cr);
    }
    drawContent(cr, alpha);
    for (const auto& child : children_)
        child->render(cr, alpha);
    // Restoring undoes the translation and clip before siblings draw.
    cairo_restore(cr);
}

void View::drawContent(cairo_t*, double) const {}

void View::animate(double duration, double delay, AnimationCurve curve,
                   const std::function<void()>& changes,
                   std::function<void(bool finished)> completion) {
    Animation::run(duration, delay, curve, changes, std::move(completion));
}

void View::animate(double duration, const std::function<void()>& changes,
                   std::function<void(bool finished)> completion) {
    // The shorter form: no delay, and ease in and out.
    Animation::run(duration, 0, AnimationCurve::EaseInOut, changes, std::move(completion));
}

}  // namespace dev

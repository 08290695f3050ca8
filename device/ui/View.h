#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "device/ui/Color.h"
#include "device/ui/Geometry.h"

namespace dev {

class TapGestureRecognizer;

// How a view follows its parent's size when the parent's bounds change; combine with `|`.
enum class Autoresizing : std::uint32_t {
    None = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};
constexpr Autoresizing operator|(Autoresizing a, Autoresizing b) {
    return static_cast<Autoresizing>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool has(Autoresizing mask, Autoresizing flag) {
    return (static_cast<std::uint32_t>(mask) & static_cast<std::uint32_t>(flag)) != 0;
}

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// A rectangle of the device's screen that draws itself and holds subviews, drawn back to front
// over it. Its frame is in its parent's coordinates, its bounds in its own (the bounds' origin
// is the point of its content shown at its top-left corner, which is how a scroll view
// scrolls). Held by std::shared_ptr; a parent owns its subviews and a subview knows its parent
// weakly. Main thread only.
class View : public std::enable_shared_from_this<View> {
  public:
    explicit View(Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Rect frame() const { return frame_; }
    void setFrame(Rect frame);
    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds);
    Point center() const { return {frame_.midX(), frame_.midY()}; }
    void setCenter(Point center);

    bool hidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool opaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color color);
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool clips);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    bool userInteractionEnabled() const { return interactive_; }
    void setUserInteractionEnabled(bool enabled) { interactive_ = enabled; }
    // A modal view takes every touch that falls on the screen while it shows, inside its frame
    // or not: what lies below it is never reached, while views over it take theirs first.
    bool modal() const { return modal_; }
    void setModal(bool modal) { modal_ = modal; }
    Autoresizing autoresizingMask() const { return autoresizing_; }
    void setAutoresizingMask(Autoresizing mask) { autoresizing_ = mask; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The view tree.
    std::shared_ptr<View> superview() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return children_; }
    // Each moves `view` out of its current parent first.
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubviewBelow(const std::shared_ptr<View>& view,
                            const std::shared_ptr<View>& sibling);
    void insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void removeFromSuperview();
    bool isDescendantOf(const View& ancestor) const;
    // The first view in this subtree (this one included) with the tag, or null.
    std::shared_ptr<View> viewWithTag(int tag);

    // Gesture recognizers see the taps that land on this view.
    void addGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<TapGestureRecognizer>>& gestureRecognizers() const {
        return recognizers_;
    }

    // Geometry between this view's coordinates and its ancestors' (null: the screen's).
    Point convertToAncestor(Point point, const View* ancestor) const;
    Point convertFromAncestor(Point point, const View* ancestor) const;

    // The deepest visible, interactive view at `point` (in this view's coordinates) that takes
    // touches, or null: views that take none let touches through to what lies below them, up to
    // a shown modal view, which takes what nothing over it took.
    std::shared_ptr<View> hitTest(Point point);
    // Whether a touch landing on this view stops here: gesture recognizers, buttons, scroll
    // views and modal backdrops take touches; plain views do not.
    virtual bool takesTouches() const { return !recognizers_.empty(); }
    // A key press offered to the views of the alert layer, top first: true takes it.
    virtual bool keyDown(std::uint32_t /*keyCode*/) { return false; }

    // Draws this view and its subviews; `cr`'s user space is the parent's coordinates.
    void render(cairo_t* cr, double parentAlpha = 1.0) const;

    // Animates the frame and alpha changes that `changes` makes, from their present values to
    // the new ones, over `duration` seconds after `delay` on the runtime's clock. completion
    // (may be empty) gets true when the animation ran to its end.
    static void animate(double duration, double delay, AnimationCurve curve,
                        const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {});

  protected:
    // Draws what the view shows itself, over its background, in its own coordinates (bounds).
    virtual void drawContent(cairo_t* cr, double alpha) const;
    // Called after the bounds' size changed (subclasses lay out their parts).
    virtual void layoutSubviews() {}
    // Called after the content offset (bounds' origin) changed.
    virtual void boundsOriginChanged() {}

  private:
    void resizeSubviews(Size oldSize);
    void detach(const std::shared_ptr<View>& view);
    void roundedRectPath(cairo_t* cr) const;

    Rect frame_;
    Rect bounds_;
    bool hidden_ = false;
    double alpha_ = 1.0;
    bool opaque_ = true;
    Color background_ = Color::clear();
    bool clips_ = false;
    double cornerRadius_ = 0;
    bool interactive_ = true;
    bool modal_ = false;
    Autoresizing autoresizing_ = Autoresizing::None;
    int tag_ = 0;
    std::weak_ptr<View> parent_;
    std::vector<std::shared_ptr<View>> children_;
    std::vector<std::shared_ptr<TapGestureRecognizer>> recognizers_;
};

}  // namespace dev

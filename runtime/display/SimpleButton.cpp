/*
 * Implements the button's state machine. The constructor registers one bound listener for four
 * pointer events, and onPointer turns each event into the pressed and pointer-over flags. setPhase
 * then picks the phase to show, marking bounds changed only when it moves. currentState maps the
 * phase to a state object. ownContentBounds and hitAreaContains measure state objects through
 * their own matrices, since the states are not children.
 */
#include "runtime/display/SimpleButton.h"

#include "runtime/events/MouseEvent.h"

namespace rt {

SimpleButton::SimpleButton(std::shared_ptr<DisplayObject> upState,
                           std::shared_ptr<DisplayObject> overState,
                           std::shared_ptr<DisplayObject> downState,
                           std::shared_ptr<DisplayObject> hitTestState)
    : up_(std::move(upState)),
      over_(std::move(overState)),
      down_(std::move(downState)),
      hit_(std::move(hitTestState)) {
    // One listener serves all four event types, so onPointer branches on the type.
    Listener l = Listener::bind(this, &SimpleButton::onPointer);
    for (const char* type : {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::MOUSE_DOWN,
                             MouseEvent::MOUSE_UP}) {
        addEventListener(type, l);
    }
}

void SimpleButton::onPointer(Event& e) {
    // Only events whose target is this button change its flags; events merely passing through it
    // are ignored.
    if (e.target() != this)
        return;
    const std::string& t = e.type();
    if (t == MouseEvent::MOUSE_OVER) {
        pointerOver_ = true;
    } else if (t == MouseEvent::MOUSE_OUT) {
        pointerOver_ = false;
        // Leaving also clears the press, so coming back after dragging out shows Over, not Down.
        pressed_ = false;
    } else if (t == MouseEvent::MOUSE_DOWN) {
        // A press means the pointer is over the button even if no MOUSE_OVER came first.
        pointerOver_ = true;
        pressed_ = true;
    } else if (t == MouseEvent::MOUSE_UP) {
        pressed_ = false;
    }
    // A disabled button still tracks the flags but always shows Up; re-enabling shows nothing new
    // until the next pointer event.
    if (!enabled_) {
        setPhase(Phase::Up);
        return;
    }
    // Pressed wins over hovering; with neither flag set the phase is Up.
    setPhase(pressed_ ? Phase::Down : pointerOver_ ? Phase::Over : Phase::Up);
}

void SimpleButton::setEnabled(bool v) {
    enabled_ = v;
    if (!v)
        setPhase(Phase::Up);
}

void SimpleButton::setPhase(Phase phase) {
    // Only a real change marks bounds changed, because the shown state decides ownContentBounds.
    if (phase != phase_)
        BoundsEpoch::markChanged();
    phase_ = phase;
}

void SimpleButton::replaceState(std::shared_ptr<DisplayObject>& slot,
                                std::shared_ptr<DisplayObject> state) {
    // Marked on every replacement: the new object may be the one shown now.
    BoundsEpoch::markChanged();
    slot = std::move(state);
}

const std::shared_ptr<DisplayObject>& SimpleButton::currentState() const {
    switch (phase_) {
        case Phase::Over:
            return over_;
        case Phase::Down:
            return down_;
        case Phase::Up:
            break;
    }
    return up_;
}

bool SimpleButton::hitAreaContains(const Point& local) const {
    if (!hit_)
        return false;
    // Only the hit state's bounding box is tested, mapped into button space by its matrix; a null
    // hit state or one without bounds catches nothing, and edges count as inside.
    auto b = hit_->localBounds();
    if (!b)
        return false;
    Rectangle r = hit_->matrix().transformRect(*b);
    return local.x >= r.left() && local.x <= r.right() && local.y >= r.top() &&
           local.y <= r.bottom();
}

std::optional<Rectangle> SimpleButton::ownContentBounds(bool withStrokes) const {
    const auto& shown = currentState();
    if (!shown)
        return std::nullopt;
    auto b = shown->localBounds(withStrokes);
    if (!b)
        return std::nullopt;
    // The shown state's local bounds taken through its own matrix give bounds in the button's
    // space.
    return shown->matrix().transformRect(*b);
}

}  // namespace rt

/*
 * Routes injected input to display objects. pick walks the display list from the topmost child
 * down to find what lies under a stage point, and hitTarget turns that into an event target.
 * setHover derives MOUSE_OUT/OVER and ROLL_OUT/OVER from the change of hovered object. Touches are
 * tracked per id in touches_, with the primary touch also replayed as mouse input, and keys go to
 * the focus. Objects are remembered through Ref weak references and kept alive by hold while their
 * events are sent.
 */
#include "runtime/display/Stage.h"

#include <vector>

#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/DispatchReportingErrors.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/events/FocusEvent.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/ui/Multitouch.h"
#include "runtime/ui/MultitouchInputMode.h"

namespace rt {

namespace {

// The single live stage: set by the constructor and cleared only by that same stage's destructor.
Stage* liveStage = nullptr;

// Edges are inclusive; a missing box (no content) contains nothing.
bool boxContains(const std::optional<Rectangle>& r, const Point& p) {
    return r && p.x >= r->left() && p.x <= r->right() && p.y >= r->top() && p.y <= r->bottom();
}

// Result of picking under a point: whether something was hit, and the interactive object that
// takes the event (null when the hit content belongs to no object that takes mouse events, so
// an ancestor may claim it).
struct Pick {
    bool hit = false;
    InteractiveObject* target = nullptr;
};

// toStage maps obj's space to stage space; the point is mapped back into obj's space for its own
// tests. An invisible object is never hit, and neither is anything under it.
Pick pick(DisplayObject& obj, const Matrix& toStage, const Point& stagePoint) {
    if (!obj.visible())
        return {};
    auto* interactive = dynamic_cast<InteractiveObject*>(&obj);
    // An interactive object with mouseEnabled off can still be hit, but it leaves the event to an
    // ancestor.
    InteractiveObject* claimer = interactive && interactive->mouseEnabled() ? interactive : nullptr;
    Point local = toStage.inverted().transformPoint(stagePoint);

    // A button is tested only against its hit area; its shown state is never searched.
    if (auto* button = dynamic_cast<SimpleButton*>(&obj)) {
        if (!button->hitAreaContains(local))
            return {};
        return {true, claimer};
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&obj)) {
        const auto& kids = container->children();
        // Children are tried last-first, the last being drawn on top, and the first hit decides.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            // The child's matrix followed by the parent's transform gives the child-to-stage
            // transform.
            Pick r = pick(**it, (*it)->matrix().then(toStage), stagePoint);
            if (!r.hit)
                continue;
            // With mouseChildren off, the container takes hits on its children itself.
            if (!container->mouseChildren()) {
                if (!claimer)
                    return {};  // neither it nor its children take the mouse
                return {true, claimer};
            }
            if (r.target)
                return r;
            // A descendant hit that nothing below claims goes to this container if it takes the
            // mouse; otherwise it passes up as a hit with a null target.
            return {true, claimer};
        }
    }
    // The object's own drawing lies beneath its children, so it is tested only after them, strokes
    // included.
    if (boxContains(obj.ownContentBounds(true), local))
        return {true, claimer};
    return {};
}

}  // namespace

Stage::Stage() {
    if (liveStage) {
        // Constructing a second stage while one lives throws before any state is touched.
        throw IllegalOperationError("Error #2067: Only one stage can exist at a time.", 2067);
    }
    liveStage = this;
    setName("");
    // Without a runtime the frame rate keeps its 30 default.
    if (Runtime::exists())
        frameRate_ = Runtime::current().options().fps;
}

Stage::~Stage() {
    // Only the live stage clears the slot.
    if (liveStage == this)
        liveStage = nullptr;
}

Stage* Stage::current() {
    return liveStage;
}

void Stage::setStageSize(int width, int height) {
    stageWidth_ = width;
    stageHeight_ = height;
}

std::shared_ptr<InteractiveObject> Stage::hold(InteractiveObject* o) {
    if (!o)
        return nullptr;
    return o->sharedAs<InteractiveObject>();
}

Stage::Ref Stage::ref(InteractiveObject* o) {
    // The stage need not be owned by a shared pointer, so it is recorded by a flag, not a weak
    // pointer.
    if (o == this)
        return Ref{{}, true};
    return Ref{hold(o), false};
}

InteractiveObject* Stage::focus() const {
    // A focused object that has been destroyed reads as null.
    return focus_.get(const_cast<Stage*>(this));
}

void Stage::setFocus(InteractiveObject* object) {
    InteractiveObject* old = focus();
    if (old == object)
        return;
    // Both objects are held so that no listener can destroy them while the two events are sent.
    auto keepOld = hold(old);
    auto keepNew = hold(object);
    // Focus changes before FOCUS_OUT is sent, so its listeners already see the new focus.
    focus_ = ref(object);
    if (old) {
        FocusEvent out(FocusEvent::FOCUS_OUT, true, false, object);
        old->dispatchEvent(out);
    }
    // A FOCUS_OUT listener may have moved the focus elsewhere already.
    if (object && focus() == object) {
        FocusEvent in(FocusEvent::FOCUS_IN, true, false, old);
        object->dispatchEvent(in);
    }
}

// Top-level children are tried from the top. A hit without a claiming target is passed over and
// lower children are tried, whereas inside a container such a hit ends the search. The stage is
// returned when nothing claims the point, so the result is never null.
InteractiveObject* Stage::hitTarget(double stageX, double stageY) {
    Point p{stageX, stageY};
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Pick r = pick(**it, (*it)->matrix(), p);
        if (r.hit && r.target)
            return r.target;
    }
    return this;
}

namespace {

void sendMouse(InteractiveObject* target, const char* type, double x, double y,
               InteractiveObject* related, bool buttonDown, bool bubbles = true) {
    // Local coordinates are those of the target, where the event starts.
    Point local = target->globalToLocal({x, y});
    MouseEvent e(type, bubbles, false, local.x, local.y, related, false, false, false, buttonDown);
    e.stageX = x;
    e.stageY = y;
    dispatchReportingErrors(*target, e);
}

void sendTouch(InteractiveObject* target, const char* type, std::int32_t id, bool primary, double x,
               double y, InteractiveObject* related = nullptr) {
    Point local = target->globalToLocal({x, y});
    TouchEvent e(type, true, false, id, primary, local.x, local.y);
    e.relatedObject = related;
    e.stageX = x;
    e.stageY = y;
    dispatchReportingErrors(*target, e);
}

// The chain from an object up to the stage, the object first.
std::vector<InteractiveObject*> chain(InteractiveObject* o) {
    std::vector<InteractiveObject*> out;
    // Non-interactive parents are skipped; a null object gives an empty chain.
    for (DisplayObject* n = o; n; n = n->parent()) {
        if (auto* io = dynamic_cast<InteractiveObject*>(n))
            out.push_back(io);
    }
    return out;
}

bool inChain(const std::vector<InteractiveObject*>& c, InteractiveObject* o) {
    for (auto* x : c) {
        if (x == o)
            return true;
    }
    return false;
}

}  // namespace

void Stage::setHover(InteractiveObject* target, double x, double y) {
    // The old object is locked first so that it survives until its out events are sent.
    auto keepOld = hover_.lock();
    InteractiveObject* old = hover_.get(this);
    if (old == target)
        return;
    // Hover is updated before any event, so listeners see the new hover object.
    hover_ = ref(target);
    auto oldChain = chain(old);
    auto newChain = chain(target);
    if (old) {
        // MOUSE_OUT bubbles from the old object, and ROLL_OUT goes without bubbling to each of its
        // ancestors that is not above the new one. For example, moving from A to B inside
        // container C sends ROLL_OUT to A only, and C gets no roll events.
        sendMouse(old, MouseEvent::MOUSE_OUT, x, y, target, buttonDown_);
        for (auto* o : oldChain) {
            if (!inChain(newChain, o))
                sendMouse(o, MouseEvent::ROLL_OUT, x, y, target, buttonDown_, false);
        }
    }
    if (target) {
        sendMouse(target, MouseEvent::MOUSE_OVER, x, y, old, buttonDown_);
        // ROLL_OVER goes outermost first, down to the new target.
        for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
            if (!inChain(oldChain, *it))
                sendMouse(*it, MouseEvent::ROLL_OVER, x, y, old, buttonDown_, false);
        }
    }
}

void Stage::injectMouseMove(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
    // The target is never null, since hitTarget falls back to the stage.
    InteractiveObject* target = hitTarget(x, y);
    auto keep = hold(target);
    setHover(target, x, y);
    sendMouse(target, MouseEvent::MOUSE_MOVE, x, y, nullptr, buttonDown_);
}

void Stage::injectMouseDown(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
    InteractiveObject* target = hitTarget(x, y);
    auto keep = hold(target);
    setHover(target, x, y);
    // Set after setHover, so the out and over events still carry the earlier button state.
    buttonDown_ = true;
    pressed_ = ref(target);
    sendMouse(target, MouseEvent::MOUSE_DOWN, x, y, nullptr, true);
}

void Stage::injectMouseUp(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
    InteractiveObject* target = hitTarget(x, y);
    auto keep = hold(target);
    setHover(target, x, y);
    buttonDown_ = false;
    auto keepPressed = pressed_.lock();
    InteractiveObject* pressed = pressed_.get(this);
    // The press is cleared before MOUSE_UP is sent, so its listeners see none in progress.
    pressed_ = Ref{};
    sendMouse(target, MouseEvent::MOUSE_UP, x, y, nullptr, false);
    // CLICK needs press and release on the same object: a press on A released over B sends
    // MOUSE_UP to B and no CLICK.
    if (pressed && pressed == target)
        sendMouse(target, MouseEvent::CLICK, x, y, nullptr, false);
}

void Stage::injectTouchBegin(std::int32_t id, double x, double y) {
    // Primary only when no other touch is down. For example, with touches 1 then 2, only 1 is
    // primary, and 2 stays non-primary even after 1 ends.
    bool primary = touches_.empty();
    InteractiveObject* target = hitTarget(x, y);
    auto keep = hold(target);
    // The start object and the object under the touch both begin as the target.
    touches_[id] = Touch{ref(target), ref(target), primary};
    if (Multitouch::inputMode() == MultitouchInputMode::TOUCH_POINT) {
        sendTouch(target, TouchEvent::TOUCH_BEGIN, id, primary, x, y);
    }
    // The primary touch is replayed as mouse input whatever the input mode.
    if (primary)
        injectMouseDown(x, y);
}

void Stage::injectTouchMove(std::int32_t id, double x, double y) {
    auto it = touches_.find(id);
    // Moves of unknown ids are ignored.
    if (it == touches_.end())
        return;
    bool primary = it->second.primary;
    InteractiveObject* target = hitTarget(x, y);
    auto keep = hold(target);
    auto keepOld = it->second.over.lock();
    InteractiveObject* old = it->second.over.get(this);
    it->second.over = ref(target);
    if (Multitouch::inputMode() == MultitouchInputMode::TOUCH_POINT) {
        // TOUCH_OUT and TOUCH_OVER are sent only when the object under the touch changes.
        if (old != target) {
            if (old)
                sendTouch(old, TouchEvent::TOUCH_OUT, id, primary, x, y, target);
            sendTouch(target, TouchEvent::TOUCH_OVER, id, primary, x, y, old);
        }
        sendTouch(target, TouchEvent::TOUCH_MOVE, id, primary, x, y);
    }
    if (primary)
        injectMouseMove(x, y);
}

void Stage::injectTouchEnd(std::int32_t id, double x, double y) {
    auto it = touches_.find(id);
    if (it == touches_.end())
        return;
    // Copied before erasing, since erasing destroys the map entry.
    Touch touch = it->second;
    touches_.erase(it);
    InteractiveObject* target = hitTarget(x, y);
    auto keep = hold(target);
    if (Multitouch::inputMode() == MultitouchInputMode::TOUCH_POINT) {
        sendTouch(target, TouchEvent::TOUCH_END, id, touch.primary, x, y);
        // TOUCH_TAP needs the touch to begin and end on the same object; a start object that has
        // been destroyed reads as null and never matches.
        if (touch.begin.get(this) == target) {
            sendTouch(target, TouchEvent::TOUCH_TAP, id, touch.primary, x, y);
        }
    }
    if (touch.primary)
        injectMouseUp(x, y);
}

void Stage::keyEvent(const char* type, std::uint32_t keyCode, std::uint32_t charCode,
                     std::uint32_t keyLocation, bool ctrl, bool alt, bool shift) {
    InteractiveObject* target = focus();
    // Focus on an object that has left the display list sends keys to the stage.
    if (!target || target->stage() != this)
        target = this;
    auto keep = hold(target);
    KeyboardEvent e(type, true, false, charCode, keyCode, keyLocation, ctrl, alt, shift);
    dispatchReportingErrors(*target, e);
}

void Stage::injectKeyDown(std::uint32_t keyCode, std::uint32_t charCode, std::uint32_t keyLocation,
                          bool ctrl, bool alt, bool shift) {
    keyEvent(KeyboardEvent::KEY_DOWN, keyCode, charCode, keyLocation, ctrl, alt, shift);
}

void Stage::injectKeyUp(std::uint32_t keyCode, std::uint32_t charCode, std::uint32_t keyLocation,
                        bool ctrl, bool alt, bool shift) {
    keyEvent(KeyboardEvent::KEY_UP, keyCode, charCode, keyLocation, ctrl, alt, shift);
}

}  // namespace rt

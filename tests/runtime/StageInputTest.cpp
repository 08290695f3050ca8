/*
 * Drives rt::Stage through its inject* calls and checks where input lands: which object hitTarget
 * picks, when a click fires and how it bubbles, SimpleButton state changes, the order of over, out
 * and roll events, touch events gated by the Multitouch input mode, and keyboard routing by focus.
 * Each test builds a small display tree on the fixture's stage and attaches record listeners, then
 * compares the log of "type target@currentTarget" entries with the order it expects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/FocusEvent.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/ui/Keyboard.h"
#include "runtime/ui/Multitouch.h"
#include "runtime/ui/MultitouchInputMode.h"

namespace {

using rt::Event;
using rt::MouseEvent;
using rt::Sprite;

// Draws a filled rectangle from the sprite's own origin, so in its parent it covers (x, y) to (x +
// w, y + h), and names it for the log.
std::shared_ptr<Sprite> namedBox(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->setX(x);
    s->setY(y);
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, w, h);
    return s;
}

class StageInputTest : public ::testing::Test {
  protected:
    rt::Runtime runtime;  // keeps the touch settings a test chooses
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::vector<std::string> log;

    // The lambda captures d by reference, so d must outlive the listener; each test keeps its
    // objects alive until it ends. "?" stands in for a target or listener that is not a
    // DisplayObject.
    void record(rt::EventDispatcher& d, const char* type) {
        d.addEventListener(type, [this, &d](Event& e) {
            auto* target = dynamic_cast<rt::DisplayObject*>(e.target());
            auto* current = dynamic_cast<rt::DisplayObject*>(&d);
            log.push_back(e.type() + " " + (target ? target->name() : "?") + "@" +
                          (current ? current->name() : "?"));
        });
    }
};

// The button sits at (50, 50) in a panel at the origin, so it covers 50 to 70 on the stage, and
// cover spans x 60 to 160 but only y 0 to 10, so it never hides the button.
TEST_F(StageInputTest, ClickGoesToTheTopmostObjectAndBubbles) {
    auto panel = stage->addChild(namedBox("panel", 0, 0, 200, 200));
    auto button = panel->addChild(namedBox("button", 50, 50, 20, 20));
    auto cover = stage->addChild(namedBox("cover", 60, 0, 100, 10));  // not over the button
    for (auto* d : {static_cast<rt::EventDispatcher*>(panel.get()),
                    static_cast<rt::EventDispatcher*>(button.get())}) {
        record(*d, MouseEvent::CLICK);
    }
    // Press and release both land on the button, so the click goes to the button first and then
    // bubbles to the panel.
    stage->injectMouseDown(55, 55);
    stage->injectMouseUp(56, 56);
    EXPECT_EQ(log, (std::vector<std::string>{"click button@button", "click button@panel"}));

    // Pressed on one object and released on another: no click.
    log.clear();
    // The release at (150, 150) hits the panel, not the button; even the panel, an ancestor of
    // both points, gets no click, so a click needs press and release on the same hit target.
    stage->injectMouseDown(55, 55);
    stage->injectMouseUp(150, 150);
    EXPECT_EQ(log, (std::vector<std::string>{}));
    // Cover was added after panel, so it lies on top and wins at (65, 5).
    EXPECT_EQ(stage->hitTarget(65, 5), cover.get());
    EXPECT_EQ(stage->hitTarget(500, 400), stage.get());  // nothing there: the stage
}

// The child covers 10 to 20 inside the panel, and the Shape art covers x 40 to 50, y 0 to 10; each
// toggle below is undone before the next, so each is tested alone.
TEST_F(StageInputTest, PickingRespectsMouseFlagsVisibilityAndShapes) {
    auto panel = stage->addChild(namedBox("panel", 0, 0, 100, 100));
    auto child = panel->addChild(namedBox("child", 10, 10, 10, 10));
    auto art = std::make_shared<rt::Shape>();
    art->graphics().beginFill(0);
    art->graphics().drawRect(0, 0, 10, 10);
    art->setX(40);
    panel->addChild(art);

    // With nothing disabled the deepest sprite under the point is picked.
    EXPECT_EQ(stage->hitTarget(15, 15), child.get());
    EXPECT_EQ(stage->hitTarget(45, 5), panel.get());  // a shape is claimed by its container
    // With mouseChildren off, the panel claims hits on anything inside it.
    panel->setMouseChildren(false);
    EXPECT_EQ(stage->hitTarget(15, 15), panel.get());
    panel->setMouseChildren(true);
    child->setMouseEnabled(false);
    EXPECT_EQ(stage->hitTarget(15, 15), panel.get());
    child->setMouseEnabled(true);
    child->setVisible(false);
    EXPECT_EQ(stage->hitTarget(15, 15), panel.get());

    // A text field that takes no mouse events lets them through to what lies below.
    auto label = std::make_shared<rt::TextField>();
    // The label is added last, so it lies above the panel; because it is not mouse-enabled,
    // picking passes it by.
    label->setName("label");
    label->setMouseEnabled(false);
    stage->addChild(label);
    EXPECT_EQ(stage->hitTarget(50, 50), panel.get());
}

// The hit state is 10 by 10 while each look is 40 by 40, so only the top-left 10 pixels respond.
TEST_F(StageInputTest, SimpleButtonShowsStatesAndUsesItsHitArea) {
    auto up = namedBox("up", 0, 0, 40, 40);
    auto over = namedBox("over", 0, 0, 40, 40);
    auto down = namedBox("down", 0, 0, 40, 40);
    auto hit = namedBox("hit", 0, 0, 10, 10);  // smaller than the art
    auto button = stage->addChild(std::make_shared<rt::SimpleButton>(up, over, down, hit));
    button->setName("btn");
    record(*button, MouseEvent::CLICK);

    EXPECT_EQ(button->currentState(), up);
    EXPECT_EQ(stage->hitTarget(30, 30), stage.get());  // on the art, off the hit area
    // Each step moves the button through its looks: over when the pointer enters the hit area,
    // down on press, back to over on release while still inside, up once the pointer leaves.
    stage->injectMouseMove(5, 5);
    EXPECT_EQ(button->currentState(), over);
    stage->injectMouseDown(5, 5);
    EXPECT_EQ(button->currentState(), down);
    stage->injectMouseUp(5, 5);
    EXPECT_EQ(button->currentState(), over);
    stage->injectMouseMove(100, 100);
    EXPECT_EQ(button->currentState(), up);
    EXPECT_EQ(log, (std::vector<std::string>{"click btn@btn"}));
    EXPECT_EQ(up->parent(), nullptr);  // states are not children
}

// Object a covers 0 to 10 and b covers 20 to 30, both 10 high.
TEST_F(StageInputTest, OverAndOutFollowThePointer) {
    auto a = stage->addChild(namedBox("a", 0, 0, 10, 10));
    auto b = stage->addChild(namedBox("b", 20, 0, 10, 10));
    for (auto* d : {a.get(), b.get()}) {
        record(*d, MouseEvent::MOUSE_OVER);
        record(*d, MouseEvent::MOUSE_OUT);
    }
    // Entering a gives mouseOver; the move to (6, 6) stays on a and gives nothing; the move to
    // (25, 5) gives mouseOut on a before mouseOver on b.
    stage->injectMouseMove(5, 5);
    stage->injectMouseMove(6, 6);
    stage->injectMouseMove(25, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOver a@a", "mouseOut a@a", "mouseOver b@b"}));

    // Roll events go only to the objects actually entered or left, not to shared ancestors.
    log.clear();
    // Inner covers 22 to 25 by 2 to 5 on the stage; only b has over and out listeners, so inner's
    // appear in the log as bubbled entries at b.
    auto inner = b->addChild(namedBox("inner", 2, 2, 3, 3));
    for (auto* d : {b.get(), inner.get()}) {
        record(*d, MouseEvent::ROLL_OVER);
        record(*d, MouseEvent::ROLL_OUT);
    }
    // Moving onto inner gives b a mouseOut and inner a mouseOver and a rollOver; moving to (28, 8)
    // leaves inner for b, giving mouseOut and rollOut from inner, then mouseOver on b.
    stage->injectMouseMove(23, 3);  // from b onto its child
    stage->injectMouseMove(28, 8);  // back onto b itself
    // (over and out bubble up to b; b's own roll listeners stay quiet)
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOut b@b", "mouseOver inner@b",
                                             "rollOver inner@inner", "mouseOut inner@b",
                                             "rollOut inner@inner", "mouseOver b@b"}));
}

// UpBtn covers 0 to 10 at the corner of a 100 by 100 pad; only touch events and mouseDown are
// logged on it.
TEST_F(StageInputTest, TouchEventsOnlyInTouchPointModeAndPrimaryTouchDrivesTheMouse) {
    auto pad = stage->addChild(namedBox("pad", 0, 0, 100, 100));
    auto up = pad->addChild(namedBox("UpBtn", 0, 0, 10, 10));
    for (const char* t : {rt::TouchEvent::TOUCH_BEGIN, rt::TouchEvent::TOUCH_END,
                          rt::TouchEvent::TOUCH_OUT, MouseEvent::MOUSE_DOWN}) {
        record(*up, t);
    }
    std::vector<bool> primaries;
    up->addEventListener(rt::TouchEvent::TOUCH_BEGIN, [&](Event& e) {
        primaries.push_back(static_cast<rt::TouchEvent&>(e).isPrimaryTouchPoint);
    });

    // In the default input mode a touch arrives only as mouse input: mouseDown is logged and no
    // touch event is.
    stage->injectTouchBegin(1, 5, 5);
    stage->injectTouchEnd(1, 5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown UpBtn@UpBtn"}));

    log.clear();
    // The input mode is set through a static call, so it outlasts this one test body.
    rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);
    stage->injectTouchBegin(1, 5, 5);
    // The first finger logged touchBegin then mouseDown; this second finger logs only touchBegin
    // and is reported as not primary.
    stage->injectTouchBegin(2, 6, 6);   // second finger: not primary, no mouse event
    // Point (50, 50) is on the pad, so UpBtn gets touchOut, and the end there gives it no
    // touchEnd; only finger 1 ends on it.
    stage->injectTouchMove(2, 50, 50);  // slides off the button
    stage->injectTouchEnd(2, 50, 50);
    stage->injectTouchEnd(1, 5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"touchBegin UpBtn@UpBtn", "mouseDown UpBtn@UpBtn",
                                             "touchBegin UpBtn@UpBtn", "touchOut UpBtn@UpBtn",
                                             "touchEnd UpBtn@UpBtn"}));
    EXPECT_EQ(primaries, (std::vector<bool>{true, false}));
}

// The field is never given a size or hit area; it only receives keys through focus.
TEST_F(StageInputTest, KeysGoToTheFocusOrTheStage) {
    auto field = stage->addChild(std::make_shared<rt::TextField>());
    field->setName("field");
    stage->setName("stage");
    std::vector<std::uint32_t> codes;
    stage->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](Event& e) {
        codes.push_back(static_cast<rt::KeyboardEvent&>(e).keyCode);
    });
    record(*field, rt::KeyboardEvent::KEY_DOWN);

    // No focus is set yet, so the key goes straight to the stage and the field logs nothing; codes
    // records 38.
    stage->injectKeyDown(rt::Keyboard::UP);
    EXPECT_EQ(log, (std::vector<std::string>{}));
    stage->setFocus(field.get());
    // Focused, the field gets keyDown first and the stage listener then records 32 as the event
    // bubbles.
    stage->injectKeyDown(rt::Keyboard::SPACE, 32);
    EXPECT_EQ(log, (std::vector<std::string>{"keyDown field@field"}));  // then bubbles up
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{38, 32}));

    // A focus-out listener on the stage that takes the focus back, as the game does.
    log.clear();
    stage->setFocus(stage.get());
    // addEventListener returns a handle, kept so the listener can be removed later.
    auto keeper = stage->addEventListener(rt::FocusEvent::FOCUS_OUT,
                                          [&](Event&) { stage->setFocus(stage.get()); });
    record(*field, rt::FocusEvent::FOCUS_IN);
    // Moving focus to the field fires FOCUS_OUT at the stage, whose listener puts the focus back
    // on the stage, so the field never logs FOCUS_IN.
    stage->setFocus(field.get());
    EXPECT_EQ(stage->focus(), stage.get());
    EXPECT_EQ(log, (std::vector<std::string>{}));  // FOCUS_IN was overtaken

    // A focused object that left the stage no longer receives keys: the stage does.
    stage->removeEventListener(keeper);
    stage->setFocus(field.get());
    // The field is removed while it still holds the focus.
    stage->removeChild(field);
    log.clear();
    codes.clear();
    // Only KEY_DOWN is recorded, so the key-up adds nothing; the key-down reaches the stage, not
    // the removed field.
    stage->injectKeyUp(rt::Keyboard::SPACE);
    stage->injectKeyDown(rt::Keyboard::SPACE);
    EXPECT_EQ(log, (std::vector<std::string>{}));
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{32}));
}

}  // namespace

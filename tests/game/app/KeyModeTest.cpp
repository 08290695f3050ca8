/*
 * Tests the on-screen key pad that turns touches on its buttons into keyboard events on the stage.
 * The fixture turns touch support on and records each KEY_DOWN and KEY_UP the stage dispatches as
 * text such as "down 38", so each test compares the exact sequence from injected touches, a
 * scripted headless run or forced visibility. A button's look is read from its current frame, 2
 * while pressed and 1 at rest. Touch support is set before the pad is made, and the last test
 * shows that this setting decides whether the pad listens at all.
 */
#include "game/app/KeyMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/symbols/registerSymbols.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/ui/Multitouch.h"
#include "runtime/ui/MultitouchInputMode.h"

namespace {

class KeyModeTest : public ::testing::Test {
  protected:
    KeyModeTest() {
        // Symbols are registered before any pad is built.
        registerSymbols();
        rt::Multitouch::setSupportsTouchEvents(true);
        // Both key event types share one listener, which tells them apart by type.
        for (const char* type : {rt::KeyboardEvent::KEY_DOWN, rt::KeyboardEvent::KEY_UP}) {
            stage.addEventListener(
                type, rt::Listener([this](rt::Event& e) {
                    auto& k = static_cast<rt::KeyboardEvent&>(e);
                    keys.push_back((k.type() == rt::KeyboardEvent::KEY_DOWN ? "down " : "up ") +
                                   std::to_string(k.keyCode));
                }));
        }
    }

    // The pad gets the stage it dispatches on and is added to it, so its buttons have stage bounds
    // that injected touches can hit.
    std::shared_ptr<KeyMode> makePad() { return stage.addChild(std::make_shared<KeyMode>(&stage)); }

    // Gives the middle of o's bounds in space's coordinates; bounds at x 10 with width 20 give x
    // 20.
    static rt::Point centre(const rt::DisplayObject& o, const rt::DisplayObject& space) {
        const rt::Rectangle r = o.getBounds(&space);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    rt::Runtime runtime;
    rt::Stage stage;
    std::vector<std::string> keys;
};

TEST_F(KeyModeTest, LiveButtonsSendTheirKeysOnTheStageAndShowTheirLook) {
    auto pad = makePad();
    // A pad built with touch support puts the input mode in touch points.
    EXPECT_EQ(rt::Multitouch::inputMode(), rt::MultitouchInputMode::TOUCH_POINT);
    const rt::Point up = centre(*pad->UpBtn, stage);
    const rt::Point right = centre(*pad->RightBtn, stage);

    // One finger on each live button at once: each is pressed and released on its own.
    stage.injectTouchBegin(1, up.x, up.y);
    EXPECT_EQ(pad->UpBtn->currentFrame(), 2);
    stage.injectTouchBegin(2, right.x, right.y);
    EXPECT_EQ(pad->RightBtn->currentFrame(), 2);
    stage.injectTouchEnd(1, up.x, up.y);
    EXPECT_EQ(pad->UpBtn->currentFrame(), 1);
    EXPECT_EQ(pad->RightBtn->currentFrame(), 2);
    stage.injectTouchEnd(2, right.x, right.y);
    EXPECT_EQ(pad->RightBtn->currentFrame(), 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"down 38", "down 32", "up 38", "up 32"}));
}

TEST_F(KeyModeTest, SlidingOffReleasesAndAnEndWithoutABeginStillReleases) {
    auto pad = makePad();
    const rt::Point up = centre(*pad->UpBtn, stage);
    // A slide off and back on gives only one press and one release for the whole touch.
    stage.injectTouchBegin(1, up.x, up.y);
    stage.injectTouchMove(1, 5, 5);        // off the button: touch out
    stage.injectTouchMove(1, up.x, up.y);  // back on: no second press
    stage.injectTouchEnd(1, 5, 5);
    EXPECT_EQ(keys, (std::vector<std::string>{"down 38", "up 38"}));

    keys.clear();
    const rt::Point right = centre(*pad->RightBtn, stage);
    // A touch that begins off every button but ends on Right still releases Right, sending its up
    // with no down.
    stage.injectTouchBegin(3, 5, 5);
    stage.injectTouchEnd(3, right.x, right.y);
    EXPECT_EQ(keys, (std::vector<std::string>{"up 32"}));
}

// A scripted click is the window's left button pressed and released in place: it presses the
// buttons as a finger does.
TEST_F(KeyModeTest, AHeadlessClickPressesTheButtonsAsTheWindowsLeftButtonDoes) {
    auto pad = makePad();
    const rt::Point up = centre(*pad->UpBtn, stage);
    const rt::Point right = centre(*pad->RightBtn, stage);
    std::ostringstream script;
    // Each script line is a frame number, a command and its coordinates; frame 3 holds both the
    // click and the end of touch 0.
    script << "1 click " << up.x << ' ' << up.y << "\n"
           << "2 touchbegin 0 5 5\n"  // a finger held elsewhere does not stop it
           << "3 click " << right.x << ' ' << right.y << "\n"
           << "3 touchend 0 5 5\n";
    std::istringstream in(script.str());
    rt::HeadlessOptions options;
    options.input = rt::InputScript::parse(in, "clicks.txt");
    // The backend plays the whole script, then the keys and looks are checked.
    rt::HeadlessBackend(runtime, stage, std::move(options)).run();
    EXPECT_EQ(keys, (std::vector<std::string>{"down 38", "up 38", "down 32", "up 32"}));
    EXPECT_EQ(pad->UpBtn->currentFrame(), 1);
    EXPECT_EQ(pad->RightBtn->currentFrame(), 1);
}

TEST_F(KeyModeTest, HiddenButtonsNeverSendAndPlacementIsFixed) {
    auto pad = makePad();
    EXPECT_FALSE(pad->LeftBtn->visible());
    EXPECT_FALSE(pad->DownBtn->visible());
    EXPECT_TRUE(pad->UpBtn->visible());
    // Placement values are compared exactly, so any change to the authored layout fails here.
    EXPECT_DOUBLE_EQ(pad->UpBtn->x(), 677.900024);
    EXPECT_DOUBLE_EQ(pad->UpBtn->y(), 357.799988);
    EXPECT_DOUBLE_EQ(pad->UpBtn->scaleX(), 0.681793);
    EXPECT_DOUBLE_EQ(pad->LeftBtn->x(), 271.299988);
    EXPECT_DOUBLE_EQ(pad->DownBtn->y(), 555.799988);
    // Only three buttons carry placements, in this order.
    ASSERT_EQ(pad->placements().size(), 3u);
    EXPECT_EQ(pad->placements()[0].target, "UpBtn");
    EXPECT_EQ(pad->placements()[1].target, "DownBtn");
    EXPECT_EQ(pad->placements()[2].target, "LeftBtn");

    // Made visible by force, the hidden buttons still have no listeners.
    pad->LeftBtn->setVisible(true);
    pad->LeftBtn->setY(100);
    const rt::Point left = centre(*pad->LeftBtn, stage);
    // Shown and moved, the button still sends nothing when touched, so hiding is not what keeps it
    // silent.
    stage.injectTouchBegin(1, left.x, left.y);
    stage.injectTouchEnd(1, left.x, left.y);
    EXPECT_TRUE(keys.empty());
}

TEST_F(KeyModeTest, WithoutTouchSupportThePadIsDrawnButInert) {
    // With touch support off before the pad is made, the input mode stays at gestures and the
    // buttons get no touch listeners.
    rt::Multitouch::setSupportsTouchEvents(false);
    auto pad = makePad();
    EXPECT_EQ(rt::Multitouch::inputMode(), rt::MultitouchInputMode::GESTURE);
    EXPECT_FALSE(pad->UpBtn->hasEventListener(rt::TouchEvent::TOUCH_BEGIN));
    EXPECT_FALSE(pad->RightBtn->hasEventListener(rt::TouchEvent::TOUCH_END));
}

}  // namespace

/*
 * Turns touches on an on-screen pad into keyboard events on the stage. The constructor fills the
 * clip from its symbol art and looks up the four named button clips. init then hides the left and
 * down buttons and, on devices with touch events, hooks touch begin, end and out on the up and
 * right buttons. Each touch goes through sendKey, which matches the touched object's name against
 * kButtons, shows the pressed or released frame and dispatches a key down or key up with that
 * button's key code. place records a fixed placement for a button and moves its clip there.
 */
#include "game/app/KeyMode.h"

#include <cstdint>

#include "game/app/namedChild.h"
#include "game/app/symbolArt.h"
#include "game/ride/RiderKeys.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/ui/Keyboard.h"
#include "runtime/ui/Multitouch.h"
#include "runtime/ui/MultitouchInputMode.h"

namespace {

struct PadButton {
    const char* name;
    std::uint32_t keyCode;
};

// The keys the four buttons send: the rider's two, and the left and down arrows.
constexpr PadButton kButtons[] = {{"UpBtn", riderKeys::JUMP},
                                  {"DownBtn", rt::Keyboard::DOWN},
                                  {"RightBtn", riderKeys::PEDAL},
                                  {"LeftBtn", rt::Keyboard::LEFT}};

}  // namespace

KeyMode::KeyMode(rt::Stage* stage) {
    symbolArt::populate(*this, "KeyMode");
    LeftBtn = namedChild<rt::MovieClip>(*this, "LeftBtn", "KeyMode");
    RightBtn = namedChild<rt::MovieClip>(*this, "RightBtn", "KeyMode");
    DownBtn = namedChild<rt::MovieClip>(*this, "DownBtn", "KeyMode");
    UpBtn = namedChild<rt::MovieClip>(*this, "UpBtn", "KeyMode");
    stageLink = stage;
    // init dereferences the four button pointers, so it must come after their lookup.
    init();
    place("UpBtn", 0.681793, 677.900024, 357.799988);
    place("DownBtn", 0.722275, 408.899994, 555.799988);
    place("LeftBtn", 0.722275, 271.299988, 553);
}

void KeyMode::init() {
    stop();
    LeftBtn->setVisible(false);
    DownBtn->setVisible(false);
    // Without touch events no listener is added, so the pad never sends a key.
    if (!rt::Multitouch::supportsTouchEvents())
        return;
    rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);
    for (const auto& button : {UpBtn, RightBtn}) {
        button->addEventListener(rt::TouchEvent::TOUCH_BEGIN,
                                 rt::Listener::bind(this, &KeyMode::onMouseDownHandler));
        button->addEventListener(rt::TouchEvent::TOUCH_END,
                                 rt::Listener::bind(this, &KeyMode::onMouseUpHandler));
        // Touch out counts as a release, so a finger sliding off the button lets its key up.
        button->addEventListener(rt::TouchEvent::TOUCH_OUT,
                                 rt::Listener::bind(this, &KeyMode::onMouseUpHandler));
    }
}

// With z 0 and no rotation the placement's 3D transform draws as a plain 2D scale and move, so
// it is applied as one; the record keeps the full matrix.
void KeyMode::place(const std::string& name, double scale, double x, double y) {
    // In column order, indices 0 and 5 hold the x and y scale, 10 and 15 stay 1, and 12 and 13
    // hold the move. For UpBtn that is 0.681793 on both axes and a move to (677.9, 357.8).
    Placement p;
    p.target = name;
    p.matrix3D[0] = scale;
    p.matrix3D[5] = scale;
    p.matrix3D[10] = 1;
    p.matrix3D[12] = x;
    p.matrix3D[13] = y;
    p.matrix3D[15] = 1;
    placements_.push_back(p);

    auto child = getChildByName(name);
    child->setScaleX(scale);
    child->setScaleY(scale);
    child->setX(x);
    child->setY(y);
}

void KeyMode::onMouseDownHandler(rt::TouchEvent& event) {
    sendKey(event, true);
}

void KeyMode::onMouseUpHandler(rt::TouchEvent& event) {
    sendKey(event, false);
}

void KeyMode::sendKey(rt::TouchEvent& event, bool down) {
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    if (!target)
        return;
    for (const PadButton& b : kButtons) {
        if (target->name() != b.name)
            continue;
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName(b.name))) {
            // Frame 2 shows the pressed look and frame 1 the released one.
            clip->gotoAndStop(down ? 2 : 1);
        }
        rt::KeyboardEvent key(down ? rt::KeyboardEvent::KEY_DOWN : rt::KeyboardEvent::KEY_UP, true,
                              false, 0, b.keyCode, 0, false, false, false);
        stageLink->dispatchEvent(key);
        return;
    }
}

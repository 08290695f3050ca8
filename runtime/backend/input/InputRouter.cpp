/*
 * Routes every backend input event either to the runtime's device screen overlay or to the stage.
 * Each press is first offered to the overlay in screen points. Whether the overlay took it is
 * remembered per key in keysTaken_ and per touch id in touchesDown_, so the later moves and
 * release follow the press to the same place. Positions are rescaled from the backend's frame on
 * each call.
 */
#include "runtime/backend/input/InputRouter.h"

#include "runtime/backend/ScreenOverlay.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/ui/Multitouch.h"

namespace rt {

InputRouter::InputRouter(Runtime& runtime, Stage& stage, double frameWidth, double frameHeight)
    : runtime_(runtime), stage_(stage), frameWidth_(frameWidth), frameHeight_(frameHeight) {
    // Both backends report the same touch support (ten points, as a phone does), so the game
    // cannot tell them apart; it is stated before the game asks for it.
    Multitouch::setSupportsTouchEvents(true);
    Multitouch::setMaxTouchPoints(10);
}

// A frame of the stage's own size is the stage; a device screen's picture is stretched
// exact-fit over it.
InputRouter::At InputRouter::toStage(double x, double y) const {
    const double stageWidth = stage_.stageWidth();
    const double stageHeight = stage_.stageHeight();
    if (frameWidth_ == stageWidth && frameHeight_ == stageHeight)
        return {x, y};
    // Example: a 320x480 frame over a 640x960 stage turns (10, 20) into (20, 40).
    return {x * stageWidth / frameWidth_, y * stageHeight / frameHeight_};
}

InputRouter::At InputRouter::toPoints(const ScreenOverlay& overlay, double x, double y) const {
    return {x * overlay.widthPoints() / frameWidth_, y * overlay.heightPoints() / frameHeight_};
}

void InputRouter::keyDown(const KeyPress& key) {
    if (ScreenOverlay* overlay = runtime_.screenOverlay();
        overlay && overlay->keyDown(key.keyCode)) {
        // The taken key is remembered so that its release is kept from the stage too, and the
        // stage never sees a key-up without a key-down.
        keysTaken_.insert(key.keyCode);
        return;
    }
    stage_.injectKeyDown(key.keyCode, key.charCode, key.location, key.ctrl, key.alt, key.shift);
}

void InputRouter::keyUp(const KeyPress& key) {
    // erase reports how many entries it removed, so only the first release after a taken press is
    // swallowed.
    if (keysTaken_.erase(key.keyCode) > 0)
        return;
    stage_.injectKeyUp(key.keyCode, key.charCode, key.location, key.ctrl, key.alt, key.shift);
}

void InputRouter::hover(double x, double y) {
    const At at = toStage(x, y);
    stage_.injectMouseMove(at.x, at.y);
}

bool InputRouter::offerToScreen(PointerCall call, double x, double y) {
    ScreenOverlay* overlay = runtime_.screenOverlay();
    if (!overlay)
        return false;
    const At point = toPoints(*overlay, x, y);
    return (overlay->*call)(point.x, point.y);
}

bool InputRouter::screenHolds(std::int32_t id) const {
    const auto down = touchesDown_.find(id);
    return down != touchesDown_.end() && down->second;
}

void InputRouter::touchBegin(std::int32_t id, double x, double y) {
    const bool taken = offerToScreen(&ScreenOverlay::pointerDown, x, y);
    // Every touch point is recorded, including ones the stage gets, so that click can find an id
    // no finger holds.
    touchesDown_[id] = taken;
    if (taken)
        return;
    const At at = toStage(x, y);
    stage_.injectTouchBegin(id, at.x, at.y);
}

void InputRouter::touchMove(std::int32_t id, double x, double y) {
    if (screenHolds(id)) {
        offerToScreen(&ScreenOverlay::pointerMove, x, y);
        return;
    }
    const At at = toStage(x, y);
    stage_.injectTouchMove(id, at.x, at.y);
}

void InputRouter::touchEnd(std::int32_t id, double x, double y) {
    // The hold is read before the entry is erased; after erasing, screenHolds would report false.
    const bool taken = screenHolds(id);
    touchesDown_.erase(id);
    if (taken) {
        offerToScreen(&ScreenOverlay::pointerUp, x, y);
        return;
    }
    const At at = toStage(x, y);
    stage_.injectTouchEnd(id, at.x, at.y);
}

void InputRouter::click(double x, double y) {
    // Picks the lowest id not down: with 0 and 1 held, the click uses 2, so it cannot end a held
    // finger's touch.
    std::int32_t id = 0;
    while (touchesDown_.contains(id))
        ++id;
    hover(x, y);
    touchBegin(id, x, y);
    touchEnd(id, x, y);
}

}  // namespace rt

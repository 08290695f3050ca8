#include "runtime/backend/headless/HeadlessBackend.h"

#include <memory>

#include "runtime/backend/ScreenOverlay.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/ScreenFrame.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/ui/Multitouch.h"

namespace rt {

namespace {

// The character a key types without modifiers, for keys given by code only.
std::uint32_t charCodeOf(std::uint32_t keyCode) {
    if (keyCode >= 65 && keyCode <= 90)
        return keyCode + 32;  // lower-case letters
    if (keyCode >= 48 && keyCode <= 57)
        return keyCode;  // digits
    if (keyCode >= 96 && keyCode <= 105)
        return keyCode - 48;  // keypad digits
    switch (keyCode) {
        case 8:
        case 9:
        case 13:
        case 27:
        case 32:
            return keyCode;
        default:
            return 0;
    }
}

}  // namespace

HeadlessBackend::HeadlessBackend(Runtime& runtime, Stage& stage, HeadlessOptions options)
    : runtime_(runtime), stage_(stage), options_(std::move(options)), loop_(runtime) {
    // Both backends report the same touch support (ten points, as a phone does), so the game
    // cannot tell them apart.
    Multitouch::setSupportsTouchEvents(true);
    Multitouch::setMaxTouchPoints(10);
    // Every tick settles outside work from here on, so real time limits none of it.
    runtime_.outsideWork().markSettled();
}

void HeadlessBackend::queueInput(std::uint64_t frame) {
    for (const ScriptedInput& input : options_.input.eventsAt(frame))
        runtime_.mainQueue().post([this, input] { deliver(input); });
}

// With a device screen the overlay sees each pointer and key event first, in screen points;
// what it takes never reaches the stage.
bool HeadlessBackend::overlayTakes(const ScriptedInput& input) {
    ScreenOverlay* overlay = runtime_.screenOverlay();
    if (!overlay)
        return false;
    const ScreenMapping map{
        static_cast<double>(overlay->widthPoints()), static_cast<double>(overlay->heightPoints()),
        static_cast<double>(stage_.stageWidth()), static_cast<double>(stage_.stageHeight())};
    const double x = map.pointX(input.x);
    const double y = map.pointY(input.y);
    switch (input.kind) {
        case ScriptedInput::Kind::KeyDown:
            if (!overlay->keyDown(input.keyCode))
                return false;
            keysTaken_.insert(input.keyCode);
            return true;
        case ScriptedInput::Kind::KeyUp:
            return keysTaken_.erase(input.keyCode) > 0;
        case ScriptedInput::Kind::Click:
            if (!overlay->pointerDown(x, y))
                return false;
            overlay->pointerUp(x, y);
            return true;
        case ScriptedInput::Kind::TouchBegin:
            if (!overlay->pointerDown(x, y))
                return false;
            touchesTaken_.insert(input.touchId);
            return true;
        case ScriptedInput::Kind::TouchMove:
            if (!touchesTaken_.contains(input.touchId))
                return false;
            overlay->pointerMove(x, y);
            return true;
        case ScriptedInput::Kind::TouchEnd:
            if (touchesTaken_.erase(input.touchId) == 0)
                return false;
            overlay->pointerUp(x, y);
            return true;
        default:
            return false;
    }
}

void HeadlessBackend::deliver(const ScriptedInput& input) {
    if (overlayTakes(input))
        return;
    Stage* stage = &stage_;
    switch (input.kind) {
        case ScriptedInput::Kind::KeyDown:
            stage->injectKeyDown(input.keyCode, charCodeOf(input.keyCode));
            break;
        case ScriptedInput::Kind::KeyUp:
            stage->injectKeyUp(input.keyCode, charCodeOf(input.keyCode));
            break;
        case ScriptedInput::Kind::Click:
            stage->injectMouseMove(input.x, input.y);
            stage->injectMouseDown(input.x, input.y);
            stage->injectMouseUp(input.x, input.y);
            break;
        case ScriptedInput::Kind::TouchBegin:
            stage->injectTouchBegin(input.touchId, input.x, input.y);
            break;
        case ScriptedInput::Kind::TouchMove:
            stage->injectTouchMove(input.touchId, input.x, input.y);
            break;
        case ScriptedInput::Kind::TouchEnd:
            stage->injectTouchEnd(input.touchId, input.x, input.y);
            break;
        case ScriptedInput::Kind::Activate:
            NativeApplication::nativeApplication()->activate();
            break;
        case ScriptedInput::Kind::Deactivate:
            NativeApplication::nativeApplication()->deactivate();
            break;
    }
}

void HeadlessBackend::stepFrame(std::uint64_t frame) {
    runtime_.settleOutsideWork(options_.ioPatience);
    queueInput(frame);
    loop_.tick();
}

int HeadlessBackend::run() {
    std::unique_ptr<Renderer> renderer;
    const std::uint64_t frames = options_.frameCount();
    for (std::uint64_t frame = 1; frame <= frames; ++frame) {
        stepFrame(frame);
        bool rendered = false;
        for (const auto& shot : options_.screenshots) {
            if (shot.frame != frame)
                continue;
            if (!renderer)
                renderer = std::make_unique<Renderer>(stage_.stageWidth(), stage_.stageHeight());
            if (!rendered)
                renderer->render(stage_);
            rendered = true;
            if (ScreenOverlay* overlay = runtime_.screenOverlay()) {
                ScreenFrame screen(overlay->widthPixels(), overlay->heightPixels());
                screen.compose(renderer->surface(), *overlay);
                screen.writePng(shot.path);
            } else {
                renderer->writePng(shot.path);
            }
        }
        if (afterFrame_)
            afterFrame_(frame);
        if (stopWhen_ && stopWhen_(frame))
            break;
    }
    return 0;
}

}  // namespace rt

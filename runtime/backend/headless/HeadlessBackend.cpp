/*
 * Drives a frame loop without a window. Each frame settles outside work, posts that frame's
 * scripted input to the main queue and ticks. It then renders and writes any screenshots due at
 * that frame before calling the after-frame callback and asking the stop predicate. Scripted input
 * goes through the input router, with each key code mapped to the character it would type.
 */
#include "runtime/backend/headless/HeadlessBackend.h"

#include <memory>

#include "runtime/backend/ScreenOverlay.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/ScreenFrame.h"
#include "runtime/system/NativeApplication.h"

namespace rt {

namespace {

// The character a key types without modifiers, for keys given by code only.
std::uint32_t charCodeOf(std::uint32_t keyCode) {
    // Letter codes 65 to 90 give lower case (65 gives 97), and keypad codes 96 to 105 give 48 to
    // 57 (105 gives 57).
    if (keyCode >= 65 && keyCode <= 90)
        return keyCode + 32;  // lower-case letters
    if (keyCode >= 48 && keyCode <= 57)
        return keyCode;  // digits
    if (keyCode >= 96 && keyCode <= 105)
        return keyCode - 48;  // keypad digits
    // These five codes type themselves; any other code types nothing (0).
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
    : runtime_(runtime),
      stage_(stage),
      options_(std::move(options)),
      loop_(runtime),
      router_(runtime, stage, stage.stageWidth(), stage.stageHeight()) {
    // Every tick settles outside work from here on, so real time limits none of it.
    runtime_.outsideWork().markSettled();
}

void HeadlessBackend::queueInput(std::uint64_t frame) {
    for (const ScriptedInput& input : options_.input.eventsAt(frame))
        runtime_.mainQueue().post([this, input] { deliver(input); });
}

// Scripted positions are stage coordinates: the frame the router is given is the stage.
void HeadlessBackend::deliver(const ScriptedInput& input) {
    switch (input.kind) {
        case ScriptedInput::Kind::KeyDown:
            router_.keyDown({input.keyCode, charCodeOf(input.keyCode)});
            break;
        case ScriptedInput::Kind::KeyUp:
            router_.keyUp({input.keyCode, charCodeOf(input.keyCode)});
            break;
        case ScriptedInput::Kind::Click:
            router_.click(input.x, input.y);
            break;
        case ScriptedInput::Kind::TouchBegin:
            router_.touchBegin(input.touchId, input.x, input.y);
            break;
        case ScriptedInput::Kind::TouchMove:
            router_.touchMove(input.touchId, input.x, input.y);
            break;
        case ScriptedInput::Kind::TouchEnd:
            router_.touchEnd(input.touchId, input.x, input.y);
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
    // Outside work is let finish before the tick, so its results land at the same frame in every
    // run. The frame's input is queued before the tick that handles it.
    runtime_.settleOutsideWork(options_.ioPatience);
    queueInput(frame);
    loop_.tick();
}

int HeadlessBackend::run() {
    // The renderer is made only at the first screenshot, so a run without screenshots never
    // renders.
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
            // Several screenshots of one frame share a single render of the stage.
            if (!rendered)
                renderer->render(stage_);
            rendered = true;
            // With an overlay, the stage picture is composed into a screen of the overlay's pixel
            // size and that screen is written; without one, the stage alone is written.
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
        // The predicate is asked after the callback, so the frame that stops the run is still
        // reported.
        if (stopWhen_ && stopWhen_(frame))
            break;
    }
    // A run ended early by the predicate also returns 0.
    return 0;
}

}  // namespace rt

#include "runtime/backend/window/WindowBackend.h"

#include <SDL.h>

#include <limits>

#include "runtime/backend/window/FramePacer.h"
#include "runtime/backend/window/SdlKeyMap.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/FrameLoop.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/ui/Multitouch.h"

namespace rt {

namespace {

// The key of the mouse's touch point among SDL's finger ids.
constexpr std::int64_t kMouseFinger = std::numeric_limits<std::int64_t>::min();

// Where a key sits: 0 standard, 1 left, 2 right, 3 numeric keypad.
std::uint32_t keyLocation(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_LCTRL:
        case SDLK_LALT:
        case SDLK_LGUI:
            return 1;
        case SDLK_RSHIFT:
        case SDLK_RCTRL:
        case SDLK_RALT:
        case SDLK_RGUI:
            return 2;
        default:
            break;
    }
    const SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
    return scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD ? 3 : 0;
}

}  // namespace

WindowBackend::WindowBackend(Runtime& runtime, Stage& stage, WindowOptions options)
    : runtime_(runtime),
      stage_(stage),
      options_(std::move(options)),
      window_(options_.title, stage.stageWidth(), stage.stageHeight()),
      renderer_(stage.stageWidth(), stage.stageHeight()) {
    // Touch screens send finger events. Both backends report the same support (ten points, as a
    // phone does), so the game cannot tell them apart.
    Multitouch::setSupportsTouchEvents(true);
    Multitouch::setMaxTouchPoints(10);
}

WindowBackend::~WindowBackend() = default;

int WindowBackend::run() {
    FrameLoop loop(runtime_);
    FramePacer pacer(runtime_.options().fps);
    for (std::uint64_t frame = 1; !quit_ && (options_.frames == 0 || frame <= options_.frames);
         ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            handle(event);
        if (quit_)
            break;
        loop.tick();
        renderer_.render(stage_);
        window_.present(renderer_.pixels(), renderer_.stride());
        if (afterFrame_)
            afterFrame_(frame);
        if (options_.paced)
            pacer.wait();
    }
    return 0;
}

void WindowBackend::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    runtime_.mainQueue().post([active] {
        if (active) {
            NativeApplication::nativeApplication()->activate();
        } else {
            NativeApplication::nativeApplication()->deactivate();
        }
    });
}

std::int32_t WindowBackend::touchId(std::int64_t finger, bool release) {
    auto found = touchIds_.find(finger);
    if (found == touchIds_.end())
        found = touchIds_.emplace(finger, nextTouchId_++).first;
    const std::int32_t id = found->second;
    if (release)
        touchIds_.erase(found);
    return id;
}

// A pressed left button is a touch point; the stage sends the mouse events of the primary touch
// point, so a click is a click and a touch alike (with a finger already down, the button is a
// second finger, as on a touch screen).
void WindowBackend::handleMouseButton(const SDL_Event& event) {
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down == mouseDown_)
        return;  // a press or release the window missed (e.g. outside it)
    mouseDown_ = down;
    double x, y;
    window_.windowToFrame(event.button.x, event.button.y, x, y);
    const std::int32_t id = touchId(kMouseFinger, !down);
    Stage* stage = &stage_;
    runtime_.mainQueue().post([stage, id, x, y, down] {
        if (down) {
            stage->injectTouchBegin(id, x, y);
        } else {
            stage->injectTouchEnd(id, x, y);
        }
    });
}

void WindowBackend::handle(const SDL_Event& event) {
    Stage* stage = &stage_;
    auto post = [this](std::function<void()> task) { runtime_.mainQueue().post(std::move(task)); };
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keysym& key = event.key.keysym;
            const bool down = event.type == SDL_KEYDOWN;
            const bool alt = (key.mod & KMOD_ALT) != 0;
            if (down && (key.sym == SDLK_F11 || (alt && key.sym == SDLK_RETURN))) {
                if (!event.key.repeat)
                    window_.toggleFullscreen();
                break;
            }
            const FlashKey flash = SdlKeyMap::translate(key.sym, key.mod);
            if (flash.keyCode == 0)
                break;
            const std::uint32_t location = keyLocation(key.sym);
            const bool ctrl = (key.mod & KMOD_CTRL) != 0;
            const bool shift = (key.mod & KMOD_SHIFT) != 0;
            post([stage, flash, location, ctrl, alt, shift, down] {
                if (down) {
                    stage->injectKeyDown(flash.keyCode, flash.charCode, location, ctrl, alt, shift);
                } else {
                    stage->injectKeyUp(flash.keyCode, flash.charCode, location, ctrl, alt, shift);
                }
            });
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;  // touches arrive as touches
            double x, y;
            window_.windowToFrame(event.motion.x, event.motion.y, x, y);
            if (mouseDown_) {
                const std::int32_t id = touchId(kMouseFinger, false);
                post([stage, id, x, y] { stage->injectTouchMove(id, x, y); });
            } else {
                post([stage, x, y] { stage->injectMouseMove(x, y); });
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, which shows the whole stage.
            const double x = event.tfinger.x * stage_.stageWidth();
            const double y = event.tfinger.y * stage_.stageHeight();
            const std::int32_t id = touchId(event.tfinger.fingerId, event.type == SDL_FINGERUP);
            if (event.type == SDL_FINGERDOWN) {
                post([stage, id, x, y] { stage->injectTouchBegin(id, x, y); });
            } else if (event.type == SDL_FINGERMOTION) {
                post([stage, id, x, y] { stage->injectTouchMove(id, x, y); });
            } else {
                post([stage, id, x, y] { stage->injectTouchEnd(id, x, y); });
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    setActive(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    setActive(false);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace rt

#include "runtime/backend/window/WindowBackend.h"

#include <SDL.h>

#include <limits>

#include "runtime/backend/ScreenOverlay.h"
#include "runtime/backend/window/FramePacer.h"
#include "runtime/backend/window/SdlKeyMap.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/FrameLoop.h"
#include "runtime/system/NativeApplication.h"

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

// The window's frame: the stage's own size, or a device screen's points times a scale that
// fits the desktop. The desktop is asked once, so the window and the screen's frame agree.
PixelSize windowFrame(const Runtime& runtime, const Stage& stage, const WindowOptions& options,
                      const SdlVideo& video) {
    const ScreenOverlay* overlay = runtime.screenOverlay();
    if (!overlay)
        return {stage.stageWidth(), stage.stageHeight()};
    const PixelSize points{overlay->widthPoints(), overlay->heightPoints()};
    const auto desktop = options.desktop ? options.desktop() : video.desktopSize();
    return scaled(points, desktopFit(points, desktop));
}

}  // namespace

WindowBackend::WindowBackend(Runtime& runtime, Stage& stage, WindowOptions options)
    : runtime_(runtime),
      stage_(stage),
      options_(std::move(options)),
      frame_(windowFrame(runtime, stage, options_, video_)),
      window_(video_, options_.title, frame_),
      renderer_(stage.stageWidth(), stage.stageHeight()) {
    if (runtime_.screenOverlay())
        screen_ = std::make_unique<ScreenFrame>(frame_.width, frame_.height);
    router_ = std::make_shared<InputRouter>(runtime_, stage_, frame_.width, frame_.height);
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
        showFrame();
        if (afterFrame_)
            afterFrame_(frame);
        if (options_.paced)
            pacer.wait();
    }
    return 0;
}

// A picture the window already shows is neither drawn nor presented again: an idle screen costs a
// walk of the display list. A hidden window shows nothing.
void WindowBackend::showFrame() {
    if (window_.hidden()) {
        presentDue_ = true;
        return;
    }
    // The stage is drawn when the scene's stamp changed, and once a second all the same.
    const std::uint64_t stamp = renderer_.sceneStamp(stage_);
    bool stageChanged = false;
    if (stamp != sceneStamp_ || presentDue_ || ++framesUndrawn_ >= kRedrawAnyway) {
        sceneStamp_ = stamp;
        framesUndrawn_ = 0;
        renderer_.render(stage_);
        ++draws_;
        stageChanged =
            stagePictures_.differs(renderer_.pixels(), renderer_.stride(), renderer_.height());
    }
    ScreenOverlay* overlay = runtime_.screenOverlay();
    if (screen_ && overlay) {
        if (stageChanged || overlay->changed() || presentDue_) {
            screen_->compose(renderer_.surface(), *overlay);
            window_.present(screen_->pixels(), screen_->stride());
        }
    } else if (stageChanged || presentDue_) {
        window_.present(renderer_.pixels(), renderer_.stride());
    }
    presentDue_ = false;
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
    runtime_.mainQueue().post([router = router_, id, x, y, down] {
        if (down) {
            router->touchBegin(id, x, y);
        } else {
            router->touchEnd(id, x, y);
        }
    });
}

void WindowBackend::handle(const SDL_Event& event) {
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
                if (!event.key.repeat) {
                    window_.toggleFullscreen();
                    presentDue_ = true;
                }
                break;
            }
            const FlashKey flash = SdlKeyMap::translate(key.sym, key.mod);
            if (flash.keyCode == 0)
                break;
            const KeyPress press{flash.keyCode,
                                 flash.charCode,
                                 keyLocation(key.sym),
                                 (key.mod & KMOD_CTRL) != 0,
                                 alt,
                                 (key.mod & KMOD_SHIFT) != 0};
            post([router = router_, press, down] {
                if (down) {
                    router->keyDown(press);
                } else {
                    router->keyUp(press);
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
                post([router = router_, id, x, y] { router->touchMove(id, x, y); });
            } else {
                post([router = router_, x, y] { router->hover(x, y); });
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
            // Finger positions are fractions of the window, which shows the whole frame.
            const double x = event.tfinger.x * frame_.width;
            const double y = event.tfinger.y * frame_.height;
            const std::int32_t id = touchId(event.tfinger.fingerId, event.type == SDL_FINGERUP);
            const Uint32 type = event.type;
            post([router = router_, id, x, y, type] {
                if (type == SDL_FINGERDOWN) {
                    router->touchBegin(id, x, y);
                } else if (type == SDL_FINGERMOTION) {
                    router->touchMove(id, x, y);
                } else {
                    router->touchEnd(id, x, y);
                }
            });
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
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    presentDue_ = true;  // the window's picture is gone or stretched anew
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

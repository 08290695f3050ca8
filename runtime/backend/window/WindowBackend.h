#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/backend/input/InputRouter.h"
#include "runtime/backend/window/PictureChange.h"
#include "runtime/backend/window/SdlVideo.h"
#include "runtime/backend/window/SdlWindow.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/ScreenFrame.h"

union SDL_Event;

namespace rt {

class Runtime;
class Stage;

struct WindowOptions {
    std::string title = "bmx";
    // Stop after this many frames (0: run until the window is closed).
    std::uint64_t frames = 0;
    // False: each frame follows the last at once instead of at the frame rate (tests).
    bool paced = true;
    // The desktop a device screen's window is fitted to, asked once as the window opens; unset
    // asks the display (tests give a desktop of their own).
    std::function<std::optional<PixelSize>()> desktop;
};

// Runs the application in a resizable SDL window at the configured frame rate: SDL input is
// queued for the start of the next tick (keys with the game's key codes, mouse and touch in
// stage coordinates, focus changes and minimising as activate and deactivate), the stage is
// rendered at its own size and the finished frame is stretched once to the window. F11 or
// Alt+Enter toggles full screen; closing the window ends the run. A frame whose picture is the
// one the window shows is not presented again, and a minimised window is neither drawn nor
// presented (the ticks go on at the frame rate). The left mouse button is also
// one touch point, as on touch desktops, so touch controls answer a click as they answer a
// finger. With a device screen installed (Runtime::screenOverlay) the window shows the screen:
// it opens at the screen's points times a scale that fits the desktop (the window, its texture
// and the screen's frame all take that one size), the stage is stretched exact-fit into it with
// the screen's views over it, and the screen sees input first.
class WindowBackend {
  public:
    // Opens the window; throws WindowError when there is no display.
    WindowBackend(Runtime& runtime, Stage& stage, WindowOptions options);
    ~WindowBackend();

    // Returns the exit code (0).
    int run();

    // Called after each frame is presented, with its number from 1 (tests watch the run).
    void setAfterFrame(std::function<void(std::uint64_t)> afterFrame) {
        afterFrame_ = std::move(afterFrame);
    }
    // The last frame drawn.
    const Renderer& renderer() const { return renderer_; }
    // How many times the stage has been drawn (tests see what a still screen costs).
    std::uint64_t draws() const { return draws_; }
    const SdlWindow& window() const { return window_; }

  private:
    // Renders the frame and presents it when it differs from what the window shows.
    void showFrame();
    void handle(const SDL_Event& event);
    void setActive(bool active);
    std::int32_t touchId(std::int64_t finger, bool release);
    void handleMouseButton(const SDL_Event& event);

    Runtime& runtime_;
    Stage& stage_;
    WindowOptions options_;
    SdlVideo video_;
    PixelSize frame_;  // what the window shows: the stage, or the device screen
    SdlWindow window_;
    Renderer renderer_;
    std::unique_ptr<ScreenFrame> screen_;  // with a device screen only
    // Shared with the queued input tasks, which may outlive the backend.
    std::shared_ptr<InputRouter> router_;
    PictureChange stagePictures_;
    // The stamp of the scene last drawn, and the frames since then; a stage drawn this often
    // anyway would show within a second what a stamp could miss.
    static constexpr int kRedrawAnyway = 30;
    std::uint64_t sceneStamp_ = 0;
    int framesUndrawn_ = 0;
    std::uint64_t draws_ = 0;
    // The window must be presented again whatever the picture (first frame, exposed, resized).
    bool presentDue_ = true;
    bool quit_ = false;
    bool active_ = true;
    std::map<std::int64_t, std::int32_t> touchIds_;
    std::int32_t nextTouchId_ = 0;
    bool mouseDown_ = false;
    std::function<void(std::uint64_t)> afterFrame_;
};

}  // namespace rt

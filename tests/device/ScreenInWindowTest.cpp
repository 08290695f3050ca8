// The device's screen in the window backend (SDL's dummy video driver stands in for the
// display): the window opens at the screen's points times a scale that fits the desktop, and a
// click on an alert's button reaches the alert, not the game.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "device/ui/AlertView.h"
#include "device/ui/Screen.h"
#include "runtime/backend/window/SdlWindow.h"
#include "runtime/backend/window/WindowBackend.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"

namespace {

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

struct WindowAlertDelegate : dev::AlertViewDelegate {
    std::vector<std::string> log;
    void clickedButtonAtIndex(dev::AlertView&, int i) override {
        log.push_back("clicked " + std::to_string(i));
    }
    void didDismissWithButtonIndex(dev::AlertView&, int i) override {
        log.push_back("did " + std::to_string(i));
    }
};

TEST(ScreenInWindow, AClickOnAnAlertButtonReachesTheAlertAndLaterClicksTheStage) {
    // A real display may be chosen from outside (SDL_VIDEODRIVER=x11 with DISPLAY set).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The runtime's clock steps a frame period per frame, so the alert's fades take frames, not
    // wall time, in an unpaced window.
    rt::Runtime runtime;
    rt::Stage stage;
    auto target = stage.addChild(std::make_shared<rt::Sprite>());
    target->graphics().beginFill(0x336699);
    target->graphics().drawRect(0, 0, 800, 480);
    std::vector<std::string> stageTouches;
    target->addEventListener(rt::MouseEvent::MOUSE_DOWN, [&](rt::Event& e) {
        auto& touch = static_cast<rt::MouseEvent&>(e);
        stageTouches.push_back(std::to_string(static_cast<int>(std::lround(touch.stageX))) + "," +
                               std::to_string(static_cast<int>(std::lround(touch.stageY))));
    });
    dev::Screen::install(runtime, {480, 320}, {960, 640});
    const double scale = rt::SdlWindow::desktopFit(480, 320);

    rt::WindowOptions window;
    window.frames = 40;
    window.paced = false;
    rt::WindowBackend backend(runtime, stage, window);
    auto delegate = std::make_shared<WindowAlertDelegate>();
    auto alert = std::make_shared<dev::AlertView>("Having fun?", "Rate it?", delegate, "No",
                                                  std::vector<std::string>{"Yes"});
    alert->show();
    const dev::Point yes = alert->buttonView(1)->convertToAncestor({60, 22}, nullptr);
    backend.setAfterFrame([&](std::uint64_t frame) {
        if (frame == 10) {
            pushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(yes.x * scale),
                      static_cast<int>(yes.y * scale));
            pushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(yes.x * scale),
                      static_cast<int>(yes.y * scale));
        } else if (frame == 30) {
            // Screen point (240, 160) is stage (400, 240).
            pushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(240 * scale),
                      static_cast<int>(160 * scale));
            pushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(240 * scale),
                      static_cast<int>(160 * scale));
        }
    });
    backend.run();
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"clicked 1", "did 1"}));
    EXPECT_EQ(stageTouches, (std::vector<std::string>{"400,240"}));
}

}  // namespace

// The device's screen in the window backend (SDL's dummy video driver stands in for the
// display): the window opens at the screen's points times a scale that fits the desktop and
// shows all of the screen, and a click on an alert's button reaches the alert, not the game.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "device/ui/AlertView.h"
#include "device/ui/Screen.h"
#include "runtime/backend/window/SdlWindow.h"
#include "runtime/backend/window/WindowBackend.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"
#include "tests/support/SdlMouse.h"

namespace rt {
// Sizes in failure messages.
void PrintTo(const PixelSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}
}  // namespace rt

namespace {

struct WindowAlertDelegate : dev::AlertViewDelegate {
    std::vector<std::string> log;
    void clickedButtonAtIndex(dev::AlertView&, int i) override {
        log.push_back("clicked " + std::to_string(i));
    }
    void didDismissWithButtonIndex(dev::AlertView&, int i) override {
        log.push_back("did " + std::to_string(i));
    }
};

// The window a run opens, the size the backend drew it for, and the stage's right edge as the
// window shows it: the stage is blue with a red strip along its right edge.
TEST(ScreenInWindow, TheWindowShowsTheWholeFrameWhateverTheDesktopAnswersLater) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    struct Case {
        const char* name;
        std::optional<rt::PixelSize> points;  // the device screen, none for the plain game
        rt::PixelSize window;
    };
    const Case cases[] = {
        {"phone", rt::PixelSize{480, 320}, {960, 640}},
        {"pad", rt::PixelSize{1024, 768}, {1024, 768}},
        {"plain game", std::nullopt, {800, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Runtime runtime;
        rt::Stage stage;
        auto backdrop = stage.addChild(std::make_shared<rt::Sprite>());
        backdrop->graphics().beginFill(0x0000ff);
        backdrop->graphics().drawRect(0, 0, 760, 480);
        backdrop->graphics().beginFill(0xff0000);
        backdrop->graphics().drawRect(760, 0, 40, 480);
        if (c.points) {
            dev::Screen::install(
                runtime,
                {static_cast<double>(c.points->width), static_cast<double>(c.points->height)},
                {c.points->width * 2.0, c.points->height * 2.0});
        }
        rt::WindowOptions options;
        options.frames = 2;
        options.paced = false;
        // A display that answers its first question and then falls back to a driver that shows
        // nothing, whose desktop is 1024 x 768.
        int asked = 0;
        options.desktop = [&asked]() -> std::optional<rt::PixelSize> {
            return asked++ == 0 ? rt::PixelSize{1280, 1024} : rt::PixelSize{1024, 768};
        };
        rt::WindowBackend backend(runtime, stage, options);
        backend.run();

        EXPECT_EQ(backend.window().frame(), c.window);
        SDL_Window* window = SDL_GetWindowFromID(backend.window().windowId());
        ASSERT_NE(window, nullptr);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        EXPECT_EQ((rt::PixelSize{width, height}), c.window);
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        ASSERT_NE(renderer, nullptr);
        int outputWidth = 0;
        int outputHeight = 0;
        SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
        for (const auto& [x, colour] :
             {std::pair{0, 0xff0000ffu}, {outputWidth - 1, 0xffff0000u}}) {
            const SDL_Rect at{x, outputHeight / 2, 1, 1};
            std::uint32_t pixel = 0;
            ASSERT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0)
                << SDL_GetError();
            EXPECT_EQ(pixel, colour) << "window column " << x << " of " << outputWidth;
        }
    }
}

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

    rt::WindowOptions window;
    window.frames = 40;
    window.paced = false;
    rt::WindowBackend backend(runtime, stage, window);
    const double scale = backend.window().frame().width / 480.0;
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

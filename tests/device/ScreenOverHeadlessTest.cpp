// The device's screen in a headless run: scripted positions are stage coordinates mapped to
// screen points, the screen's views take input first, what they do not take reaches the
// stage where it was aimed, and screenshots show the whole screen at its pixel size.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "device/ui/AlertView.h"
#include "device/ui/Label.h"
#include "device/ui/Screen.h"
#include "device/ui/TapGestureRecognizer.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "tests/support/PngImage.h"
#include "tests/support/TempFolder.h"

namespace {

// Turns script text into an InputScript by parsing it from a string stream, with "input.txt" as
// the name given to the parser alongside the stream. Each line reads as a frame number, an event
// and its arguments.
rt::InputScript script(const std::string& text) {
    std::istringstream in(text);
    return rt::InputScript::parse(in, "input.txt");
}

// The stage is 800 x 480 and the screen 480 x 320 points. A stage point maps to screen points by
// 480/800 across and 320/480 down. For example, stage (401, 100) becomes x 240.6, which is past
// the quarter view's 240-point width.
TEST(ScreenOverHeadless, ViewsTakeTheirTapsAndTheStageGetsTheRestAtItsOwnCoordinates) {
    rt::Runtime runtime;
    rt::Stage stage;
    auto target = stage.addChild(std::make_shared<rt::Sprite>());
    target->graphics().beginFill(0x00ff00);
    target->graphics().drawRect(0, 0, 800, 480);
    // Clicks and keys share one log in arrival order, so the final check covers both what reached
    // the stage and its order.
    std::vector<std::string> stageLog;
    target->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event& e) {
        auto& mouse = static_cast<rt::MouseEvent&>(e);
        // The stage coordinates are cut to whole numbers, so the log shows where the script aimed
        // on the stage, not the screen point it was mapped to.
        stageLog.push_back("click " + std::to_string(static_cast<int>(mouse.stageX)) + " " +
                           std::to_string(static_cast<int>(mouse.stageY)));
    });
    stage.addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& e) {
        stageLog.push_back("key " + std::to_string(static_cast<rt::KeyboardEvent&>(e).keyCode));
    });

    dev::Screen& screen = dev::Screen::install(runtime, {480, 320}, {960, 640});
    // The top-left quarter of the screen: stage x below 400 and y below 240.
    auto quarter = std::make_shared<dev::View>(dev::makeRect(0, 0, 240, 160));
    int viewTaps = 0;
    // Each tap the quarter view takes adds one. Only the clicks at frames 1 and 2 should land
    // inside it.
    quarter->addGestureRecognizer(std::make_shared<dev::TapGestureRecognizer>(
        [&](dev::TapGestureRecognizer&) { ++viewTaps; }));
    dev::Window::key().rootViewController()->view()->addSubview(quarter);

    rt::HeadlessOptions options;
    options.input = script(
        "1 click 100 100\n"  // the view's (60, 60)
        "2 click 399 239\n"  // the view's last point (239.4, 159.4)
        "3 click 401 100\n"  // just right of it (240.6, 60): the stage's
        "4 click 600 400\n"
        "5 keydown 13\n"  // no alert: keys are the game's
        "6 keydown 27\n");
    // Eight frames run past the last scripted frame, 6, so both key lines are delivered.
    options.frames = 8;
    // This checks the hit test directly in screen points before any run. (60, 60) lies inside the
    // 240 x 160 view.
    EXPECT_EQ(screen.hitTest({60, 60}), quarter);
    rt::HeadlessBackend backend(runtime, stage, options);
    backend.run();
    EXPECT_EQ(viewTaps, 2);
    // The clicks at frames 1 and 2 are missing here because the view took them. Keys 13 and 27
    // arrive because nothing on the screen claims keys.
    EXPECT_EQ(stageLog,
              (std::vector<std::string>{"click 401 100", "click 600 400", "key 13", "key 27"}));
}

TEST(ScreenOverHeadless, AnAlertTakesTheKeysAndTapsOfAScriptedRun) {
    rt::Runtime runtime;
    rt::Stage stage;
    std::vector<std::string> stageLog;
    // Only key down and key up are logged at the stage, so the log shows which key events got past
    // the alert.
    stage.addEventListener(rt::KeyboardEvent::KEY_DOWN,
                           [&](rt::Event&) { stageLog.push_back("key"); });
    stage.addEventListener(rt::KeyboardEvent::KEY_UP,
                           [&](rt::Event&) { stageLog.push_back("up"); });
    dev::Screen::install(runtime, {480, 320}, {960, 640});
    // The delegate records only the index of each clicked button.
    struct Delegate : dev::AlertViewDelegate {
        std::vector<int> clicked;
        void clickedButtonAtIndex(dev::AlertView&, int i) override { clicked.push_back(i); }
    };
    auto delegate = std::make_shared<Delegate>();
    auto alert = std::make_shared<dev::AlertView>("Title", "Message", delegate, "No",
                                                  std::vector<std::string>{"Yes"});
    // The alert is up before the run starts. The keys at frames 10 and 11 and the clicks at 12 and
    // 13 all arrive while it is shown.
    alert->show();
    // The right-hand button's centre on screen, as a stage coordinate.
    const dev::Point yes = alert->buttonView(1)->convertToAncestor({67, 22}, nullptr);
    // Screen points go back to stage coordinates by the inverse scales, 800/480 and 480/320. For
    // example, screen (240, 160) becomes stage (400, 240). The casts truncate.
    const int stageX = static_cast<int>(yes.x * 800 / 480);
    const int stageY = static_cast<int>(yes.y * 480 / 320);

    rt::HeadlessOptions options;
    // The timeline runs as follows. Keys at 10 and 11 go to the alert. The click at stage (5, 5)
    // misses both buttons. The click at 13 hits the right-hand button. The keys at 30 and 31 come
    // after the alert is gone.
    options.input =
        script("10 keydown 65\n11 keyup 65\n12 click 5 5\n13 click " + std::to_string(stageX) +
               " " + std::to_string(stageY) + "\n30 keydown 65\n31 keyup 65\n");
    options.frames = 31;
    rt::HeadlessBackend backend(runtime, stage, options);
    backend.run();
    // One entry with index 1 shows that the click at (5, 5) reached no button.
    EXPECT_EQ(delegate->clicked, (std::vector<int>{1}));
    // Only the second key pair reaches the stage, so the first pair, sent while the alert was up,
    // never got through.
    EXPECT_EQ(stageLog, (std::vector<std::string>{"key", "up"})) << "only once the alert is gone";
}

TEST(ScreenOverHeadless, AScreenshotIsTheScreenAtItsPixelSizeWithTheViewsOverTheStretchedStage) {
    const TempFolder dir("bmx-device-shot");
    rt::Runtime runtime;
    rt::Stage stage;
    auto fill = stage.addChild(std::make_shared<rt::Sprite>());
    fill->graphics().beginFill(0xff0000);
    fill->graphics().drawRect(0, 0, 800, 480);
    // The pad screen has a scale of 2 pixels per point, so the screenshot is 2048 x 1536.
    dev::Screen::install(runtime, {1024, 768}, {2048, 1536});
    // At scale 2 the 50-point box starting at point 100 covers pixels 200 to 299 on both axes.
    // Pixel 250 is inside it and 199 is just outside.
    auto box = std::make_shared<dev::View>(dev::makeRect(100, 100, 50, 50));
    box->setBackgroundColor(dev::Color::rgb(0, 0, 255));
    dev::Window::key().rootViewController()->view()->addSubview(box);

    rt::HeadlessOptions options;
    const auto path = dir.path() / "pad.png";
    // One screenshot is taken, at frame 1, written to the given path.
    options.screenshots.push_back({1, path});
    rt::HeadlessBackend backend(runtime, stage, options);
    backend.run();

    const PngImage png(path);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 2048);
    EXPECT_EQ(png.height(), 1536);
    // The mask drops the alpha byte, so only the colour is compared.
    const auto pixel = [&](int x, int y) { return png.pixel(x, y) & 0xffffff; };
    EXPECT_EQ(pixel(250, 250), 0x0000ffu) << "the view, at twice its points";
    EXPECT_EQ(pixel(199, 199), 0xff0000u) << "the stage, stretched over the whole screen";
    // The far corner pixel is still stage red, which shows the 800 x 480 fill is stretched to the
    // screen's full pixel size.
    EXPECT_EQ(pixel(2047, 1535), 0xff0000u);
}

}  // namespace

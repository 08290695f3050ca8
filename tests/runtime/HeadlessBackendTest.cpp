/*
 * Drives a Runtime and a Stage through HeadlessBackend, feeding it an InputScript parsed from text
 * and comparing what listeners record against expected lists. Each run gets its HeadlessOptions
 * moved into the backend: a frame count, the scripted input and any screenshot requests. Listeners
 * log "frame what" lines, reading runtime_.frameCount() as they fire, so each line shows which
 * tick delivered the event. The suspension test adds a tick counter set through setAfterFrame next
 * to the runtime's frame count. Where frames are not stepped, the two drift apart.
 */
#include "runtime/backend/headless/HeadlessBackend.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/events/TimerEvent.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/ui/Multitouch.h"
#include "runtime/ui/MultitouchInputMode.h"
#include "runtime/utils/Timer.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class HeadlessBackendTest : public testing::Test {
  protected:
    HeadlessBackendTest() : runtime_(rt::RuntimeOptions{}) {}

    // Parses the text as if read from a file named "test.txt", the name any parse error would
    // carry.
    rt::InputScript script(const std::string& text) {
        std::istringstream in(text);
        return rt::InputScript::parse(in, "test.txt");
    }

    rt::Runtime runtime_;
    rt::Stage stage_;
    // Lines appended in the order the listeners fire, each starting with the frame it was heard
    // in.
    std::vector<std::string> log_;
};

TEST_F(HeadlessBackendTest, DeliversEachFramesInputAtTheStartOfItsTick) {
    auto target = stage_.addChild(std::make_shared<rt::Sprite>());
    // A red square over 100..150 in both axes, so the click at (120, 120) hits it and the one at
    // (10, 10) misses.
    target->graphics().beginFill(0xFF0000);
    target->graphics().drawRect(100, 100, 50, 50);
    auto frameOf = [this] { return std::to_string(runtime_.frameCount()); };
    stage_.addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& e) {
        auto& key = static_cast<rt::KeyboardEvent&>(e);
        // The expected list shows char code 97 for key code 65, with no modifier in the script.
        log_.push_back(frameOf() + " keydown " + std::to_string(key.keyCode) + " " +
                       std::to_string(key.charCode));
    });
    stage_.addEventListener(rt::KeyboardEvent::KEY_UP, [&](rt::Event& e) {
        log_.push_back(frameOf() + " keyup " +
                       std::to_string(static_cast<rt::KeyboardEvent&>(e).keyCode));
    });
    target->addEventListener(rt::MouseEvent::CLICK,
                             [&](rt::Event&) { log_.push_back(frameOf() + " click"); });
    stage_.addEventListener(rt::Event::ENTER_FRAME,
                            [&](rt::Event&) { log_.push_back(frameOf() + " enterFrame"); });
    auto app = rt::NativeApplication::nativeApplication();
    // The application object is obtained from nativeApplication() rather than owned by the test,
    // so the listener handles are kept and removed after the run.
    auto onActivate = app->addEventListener(
        rt::Event::ACTIVATE, [&](rt::Event&) { log_.push_back(frameOf() + " activate"); });
    auto onDeactivate = app->addEventListener(
        rt::Event::DEACTIVATE, [&](rt::Event&) { log_.push_back(frameOf() + " deactivate"); });

    rt::HeadlessOptions options;
    options.frames = 4;
    // Text after '#' is a comment. Frame 9 lies past options.frames = 4, so its event is never
    // delivered.
    options.input = script(
        "2 keydown 65\n"
        "2 click 120 120\n"
        "2 click 10 10  # misses the target\n"
        "3 deactivate\n"
        "3 keyup 65\n"
        "4 activate\n"
        "9 keydown 32  # after the last frame: never delivered\n");
    EXPECT_EQ(rt::HeadlessBackend(runtime_, stage_, std::move(options)).run(), 0);
    app->removeEventListener(onActivate);
    app->removeEventListener(onDeactivate);

    // Within each frame the scripted input comes before enterFrame. Frame 1 has no input, and the
    // missed click adds nothing.
    const std::vector<std::string> expected = {
        "1 enterFrame", "2 keydown 65 97", "2 click",    "2 enterFrame", "3 deactivate",
        "3 keyup 65",   "3 enterFrame",    "4 activate", "4 enterFrame",
    };
    EXPECT_EQ(log_, expected);
}

TEST_F(HeadlessBackendTest, DeliversTouchesInStageCoordinates) {
    // Sets the TOUCH_POINT input mode before the pad and its touch listeners are set up and the
    // script runs.
    rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);
    auto pad = stage_.addChild(std::make_shared<rt::Sprite>());
    pad->graphics().beginFill(0);
    pad->graphics().drawRect(0, 0, 100, 100);
    for (const char* type :
         {rt::TouchEvent::TOUCH_BEGIN, rt::TouchEvent::TOUCH_MOVE, rt::TouchEvent::TOUCH_END}) {
        // type is captured by value because the loop variable moves on. The expected log shows the
        // event type constants as "touchBegin", "touchMove" and "touchEnd".
        pad->addEventListener(type, [&, type](rt::Event& e) {
            auto& touch = static_cast<rt::TouchEvent&>(e);
            std::ostringstream line;
            line << runtime_.frameCount() << " " << type << " " << touch.touchPointID << " "
                 << touch.stageX << "," << touch.stageY;
            log_.push_back(line.str());
        });
    }
    rt::HeadlessOptions options;
    options.input = script("1 touchbegin 3 10 20.5\n2 touchmove 3 30 40\n2 touchend 3 30 40\n");
    // With options.frames left unset, the frame count comes from the script's last frame, 2.
    EXPECT_EQ(options.frameCount(), 2u);
    rt::HeadlessBackend(runtime_, stage_, std::move(options)).run();
    const std::vector<std::string> expected = {"1 touchBegin 3 10,20.5", "2 touchMove 3 30,40",
                                               "2 touchEnd 3 30,40"};
    EXPECT_EQ(log_, expected);
}

TEST_F(HeadlessBackendTest, WritesScreenshotsOfTheAskedFrames) {
    auto box = stage_.addChild(std::make_shared<rt::Shape>());
    box->graphics().beginFill(0x00FF00);
    box->graphics().drawRect(0, 0, 10, 10);
    // Moves 10 px right every frame, so each screenshot shows its own frame.
    box->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { box->setX(box->x() + 10); });

    const TempFolder folder("bmx-headless-test");
    const fs::path& dir = folder.path();
    rt::HeadlessOptions options;
    options.frames = 5;
    // Frame 2 is asked for twice under two paths, and both files are expected to be written.
    options.screenshots = {{2, dir / "two.png"}, {5, dir / "five.png"}, {2, dir / "again.png"}};
    options.validate();
    rt::HeadlessBackend(runtime_, stage_, std::move(options)).run();

    // Reads pixel x of the first row. The box is shifted 10 px on each ENTER_FRAME, so in frame 2
    // it covers x 20..30 (25 is green, 35 is not) and in frame 5 it covers 50..60.
    auto greenAt = [](const fs::path& png, int x) {
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << png;
        EXPECT_EQ(cairo_image_surface_get_width(image), 800);
        EXPECT_EQ(cairo_image_surface_get_height(image), 480);
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image));
        // The width check keeps row[x] from being read past the row when the image is narrower
        // than expected.
        const bool green = cairo_image_surface_get_width(image) > x && row[x] == 0xFF00FF00u;
        cairo_surface_destroy(image);
        return green;
    };
    EXPECT_TRUE(greenAt(dir / "two.png", 25));
    EXPECT_FALSE(greenAt(dir / "two.png", 35));
    EXPECT_TRUE(greenAt(dir / "again.png", 25));
    EXPECT_TRUE(greenAt(dir / "five.png", 55));
}

// A request is "frame:path" split at the first colon, so a path with a drive colon stays whole. An
// empty frame, an empty path, zero, a negative number and a non-number are all rejected.
TEST(HeadlessOptions, ScreenshotRequestsAreCheckedBeforeTheRun) {
    EXPECT_EQ(rt::ScreenshotRequest::parse("30:/tmp/x.png"),
              (rt::ScreenshotRequest{30, "/tmp/x.png"}));
    EXPECT_EQ(rt::ScreenshotRequest::parse("1:C:/shots/a.png").path, "C:/shots/a.png");
    for (const char* bad : {"", "30", "30:", ":x.png", "0:x.png", "-1:x.png", "a:x.png"}) {
        EXPECT_THROW(rt::ScreenshotRequest::parse(bad), std::invalid_argument) << bad;
    }
    rt::HeadlessOptions options;
    options.frames = 60;
    options.screenshots = {{61, "late.png"}};
    EXPECT_THROW(options.validate(), std::invalid_argument);
    // With frames 0, the frame count becomes the last screenshot's frame, 61.
    options.frames = 0;  // runs until the last screenshot
    EXPECT_NO_THROW(options.validate());
    EXPECT_EQ(options.frameCount(), 61u);
}

}  // namespace

// A device in the background is suspended as a phone suspends it: from its DEACTIVATE to its
// ACTIVATE no frame is stepped and the runtime's clock stands still, so its timers wait too. The
// desktop game keeps stepping.
TEST(HeadlessSuspension, ABackgroundedDeviceStepsNothingUntilItIsActiveAgain) {
    // Each heard line is "tick:frame what". On the device, ticks 4 to 6 hear nothing and the frame
    // stays at 3 until activate at tick 7, so the timer due at frame 5 fires at tick 8. On the
    // desktop it fires at tick 5.
    const struct {
        const char* what;
        bool suspendInBackground;
        std::vector<std::string> heard;  // "tick:frame what"
    } cases[] = {
        {"device",
         true,
         {"1:1 enterFrame", "2:2 enterFrame", "3:3 deactivate", "7:3 activate", "7:4 enterFrame",
          "8:5 timer", "8:5 enterFrame", "9:6 enterFrame"}},
        {"desktop",
         false,
         {"1:1 enterFrame", "2:2 enterFrame", "3:3 deactivate", "3:3 enterFrame", "4:4 enterFrame",
          "5:5 timer", "5:5 enterFrame", "6:6 enterFrame", "7:7 activate", "7:7 enterFrame",
          "8:8 enterFrame", "9:9 enterFrame"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::RuntimeOptions runtimeOptions;
        runtimeOptions.suspendInBackground = c.suspendInBackground;
        rt::Runtime runtime(runtimeOptions);
        rt::Stage stage;
        std::vector<std::string> heard;
        // Starts at 1. After each frame, the setAfterFrame callback sets it to frame + 1, so it
        // names the tick now being processed; after frame 3 it is 4.
        std::uint64_t tick = 1;
        auto hear = [&](const std::string& what) {
            heard.push_back(std::to_string(tick) + ":" + std::to_string(runtime.frameCount()) +
                            " " + what);
        };
        stage.addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { hear("enterFrame"); });
        auto app = rt::NativeApplication::nativeApplication();
        app->addEventListener(rt::Event::ACTIVATE, [&](rt::Event&) { hear("activate"); });
        app->addEventListener(rt::Event::DEACTIVATE, [&](rt::Event&) { hear("deactivate"); });
        // Due at 150 ms: frame 5 at 30 frames a second.
        auto timer = std::make_shared<rt::Timer>(150, 1);
        timer->addEventListener(rt::TimerEvent::TIMER, [&](rt::Event&) { hear("timer"); });
        timer->start();

        rt::HeadlessOptions options;
        options.frames = 9;
        std::istringstream in("3 deactivate\n7 activate\n");
        options.input = rt::InputScript::parse(in, "test.txt");
        rt::HeadlessBackend backend(runtime, stage, std::move(options));
        backend.setAfterFrame([&](std::uint64_t frame) { tick = frame + 1; });
        backend.run();
        EXPECT_EQ(heard, c.heard);
    }
}

/*
 * Checks how the runtime handles exceptions thrown by code it calls during FrameLoop::tick:
 * listeners for input, frame and timer events, queued tasks and MovieClip frame scripts. Each such
 * error is expected as a single line on standard error naming the handler and the object, while
 * the rest of that frame and later frames still run. Scene gives each case a fresh Runtime,
 * FrameLoop and Stage, and its heartbeat counter shows whether the frame went on; an error thrown
 * under the game's own dispatchEvent call is expected to reach the game's catch rather than be
 * reported.
 */
#include "runtime/display/DispatchReportingErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/events/TimerEvent.h"
#include "runtime/loop/FrameLoop.h"
#include "runtime/ui/Keyboard.h"
#include "runtime/utils/Timer.h"

namespace {

using rt::Event;

// A running application with one object that counts the frames it sees, registered before any
// failing handler so that it also shows whether the rest of a frame still runs.
struct Scene {
    // The Runtime is declared before the FrameLoop built from it, so it is constructed first.
    rt::Runtime runtime;
    rt::FrameLoop loop{runtime};
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    // The heartbeat is never added to the stage, yet the tests expect it to get ENTER_FRAME each
    // tick.
    std::shared_ptr<rt::Sprite> heartbeat = std::make_shared<rt::Sprite>();
    int beats = 0;
    // Holds objects that are on no stage, such as timers and off-stage sprites, so they stay alive
    // for the frames that follow.
    std::vector<std::shared_ptr<rt::Object>> keep;

    Scene() {
        heartbeat->addEventListener(Event::ENTER_FRAME, [this](Event&) { ++beats; });
    }

    // Runs one frame and returns what it wrote on standard error.
    std::string tick() {
        // Google Test's internal capture helpers collect everything the tick writes to stderr.
        testing::internal::CaptureStderr();
        loop.tick();
        return testing::internal::GetCapturedStderr();
    }
};

// Every failing handler throws this TypeError with code 1009, so the reports differ only in the
// handler they name.
[[noreturn]] void fail() {
    throw rt::TypeError(
        "Error #1009: Cannot access a property or method of a null object "
        "reference.",
        1009);
}

// A 100 by 50 sprite at the stage origin, so (50, 25) is its centre.
std::shared_ptr<rt::Sprite> button(rt::Stage& stage) {
    auto s = std::make_shared<rt::Sprite>();
    s->setName("play_btn");
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, 100, 50);
    stage.addChild(s);
    return s;
}

// Each case arms a fresh Scene, runs one tick and expects a report containing its text, then ticks
// again to check both frames ran.
TEST(UncaughtErrors, AHandlerErrorIsReportedOnOneLineAndTheFramesGoOn) {
    const struct {
        const char* handler;
        std::function<void(Scene&)> arm;
        std::string reported;
    } cases[] = {
        {"key listener",
         [](Scene& s) {
             s.stage->addEventListener(rt::KeyboardEvent::KEY_DOWN, [](Event&) { fail(); });
             rt::Stage* stage = s.stage.get();
             // The key press is posted to the main queue so it happens inside the tick whose
             // stderr is captured.
             s.runtime.mainQueue().post([stage] { stage->injectKeyDown(rt::Keyboard::UP); });
         },
         "uncaught error in a keyDown listener of Stage: TypeError: Error #1009"},
        {"click listener",
         [](Scene& s) {
             auto b = button(*s.stage);
             b->addEventListener(rt::MouseEvent::CLICK, [](Event&) { fail(); });
             rt::Stage* stage = s.stage.get();
             s.runtime.mainQueue().post([stage] {
                 stage->injectMouseDown(50, 25);
                 stage->injectMouseUp(50, 25);
             });
         },
         "uncaught error in a click listener of Sprite \"play_btn\": TypeError: Error #1009"},
        {"ENTER_FRAME listener",
         [](Scene& s) {
             auto rider = std::make_shared<rt::Sprite>();
             rider->setName("rider");
             rider->addEventListener(Event::ENTER_FRAME, [](Event&) { fail(); });
             s.keep.push_back(rider);
         },
         "uncaught error in an enterFrame listener of Sprite \"rider\": TypeError: Error #1009"},
        {"ENTER_FRAME listener that drops its own object first",
         [](Scene& s) {
             auto screen = button(*s.stage);
             screen->setName("screen");
             // The listener takes its own sprite off the stage before throwing; the report must
             // still name that sprite.
             screen->addEventListener(Event::ENTER_FRAME, [&s](Event& e) {
                 s.stage->removeChild(static_cast<rt::DisplayObject*>(e.currentTarget()));
                 fail();
             });
         },
         "enterFrame listener of Sprite \"screen\""},
        {"timer listener, a message of two lines",
         [](Scene& s) {
             auto timer = std::make_shared<rt::Timer>(1);
             timer->addEventListener(rt::TimerEvent::TIMER, [](Event&) {
                 // A message of two lines; the expected report joins them with a space so it stays
                 // one line.
                 throw rt::Error("Error #2130: Unable to flush SharedObject.\n(disk full)", 2130);
             });
             timer->start();
             s.keep.push_back(timer);
         },
         "a timer listener of Timer: Error: Error #2130: Unable to flush SharedObject. (disk "
         "full)"},
        {"queued task, not a runtime error",
         [](Scene& s) { s.runtime.mainQueue().post([] { throw std::out_of_range("level 16"); }); },
         "uncaught error in a queued task: std::out_of_range: level 16"},
        {"frame script",
         [](Scene& s) {
             auto clip = std::make_shared<rt::MovieClip>();
             clip->setName("intro");
             // Frame scripts are indexed from 0 here but reported as frame 1.
             clip->addFrameScript(0, [] { fail(); });
             s.keep.push_back(clip);
         },
         "uncaught error in the frame 1 script of MovieClip \"intro\": TypeError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        Scene scene;
        c.arm(scene);
        const std::string first = scene.tick();
        // Exactly one newline means one report line, even for the two-line message.
        EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1) << first;
        EXPECT_NE(first.find(c.reported), std::string::npos) << first;
        // The heartbeat runs in the same frame as the failing handler, so a count of 1 shows the
        // frame went on after the error.
        EXPECT_EQ(scene.beats, 1);  // the rest of the frame ran
        scene.tick();
        EXPECT_EQ(scene.beats, 2);  // and so did the next one
        EXPECT_EQ(scene.runtime.frameCount(), 2u);
    }
}

// Every handler here fails on its first call, and the test expects each failure to be reported
// alone without stopping the next handler in the same tick.
TEST(UncaughtErrors, EachHandlerFailsOnItsOwn) {
    Scene scene;
    std::vector<std::string> ran;
    // Two queued inputs and a timer that ticks twice: the first call of each fails.
    for (int i = 0; i < 2; ++i) {
        // Only task 0 throws, so task 1 running shows the queue kept draining after the failure.
        scene.runtime.mainQueue().post([&ran, i] {
            ran.push_back("task " + std::to_string(i));
            if (i == 0)
                fail();
        });
    }
    auto timer = std::make_shared<rt::Timer>(1, 1);
    timer->addEventListener(rt::TimerEvent::TIMER, [&](Event&) {
        ran.push_back("timer");
        fail();
    });
    timer->addEventListener(rt::TimerEvent::TIMER_COMPLETE,
                            [&](Event&) { ran.push_back("timer complete"); });
    // Expected: TIMER_COMPLETE still follows the TIMER listener that threw, within the same tick.
    timer->start();
    const std::string reported = scene.tick();
    // Two report lines: one for task 0 and one for the timer listener.
    EXPECT_EQ(ran, (std::vector<std::string>{"task 0", "task 1", "timer", "timer complete"}));
    EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 2) << reported;
}

// The heartbeat listener dispatches levelDone itself and catches the TypeError its listener
// throws.
TEST(UncaughtErrors, AnErrorUnderTheGamesOwnCallStillReachesTheGame) {
    Scene scene;
    auto signal = std::make_shared<rt::Sprite>();
    signal->addEventListener("levelDone", [](Event&) { fail(); });
    bool caught = false;
    scene.heartbeat->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        Event done("levelDone");
        try {
            // Because this dispatch is made by the game's code, the error goes back through
            // dispatchEvent to the try block instead of being reported.
            signal->dispatchEvent(done);
        } catch (const rt::TypeError&) {
            caught = true;
        }
    });
    // Nothing is written to stderr, since the error was caught before reaching the runtime.
    EXPECT_EQ(scene.tick(), "");
    EXPECT_TRUE(caught);
}

}  // namespace

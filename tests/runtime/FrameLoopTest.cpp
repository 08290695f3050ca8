/*
 * Drives the frame loop one tick at a time against a Runtime and checks what a tick does. A tick
 * fires due Timers, broadcasts ENTER_FRAME to every live object listening for it, and advances
 * MovieClips and runs their frame scripts. It also runs posted main-queue calls and ClockCalls
 * delayed and per-frame calls. In the headless default each tick is one frame at 30 fps, so
 * runtime.frameCount() serves as the clock in the logs. Capabilities are checked for device and
 * desktop runs and for a screen overlay, and a windowed runtime's clock is checked to stop while
 * suspended.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "runtime/backend/ScreenOverlay.h"
#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/TimerEvent.h"
#include "runtime/loop/ClockCalls.h"
#include "runtime/loop/FrameLoop.h"
#include "runtime/system/Capabilities.h"
#include "runtime/utils/Timer.h"

namespace {

using rt::Event;
using rt::TimerEvent;

class FrameLoopTest : public ::testing::Test {
  protected:
    rt::Runtime runtime;
    // Declared after runtime, so the loop is built from an already constructed runtime.
    rt::FrameLoop loop{runtime};
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            loop.tick();
    }
};

TEST_F(FrameLoopTest, TimersFireAfterTheirDelayInHeadlessFrames) {
    auto fiveSeconds = std::make_shared<rt::Timer>(5000);
    auto oneSecondTwice = std::make_shared<rt::Timer>(1000, 2);
    std::vector<std::string> log;
    fiveSeconds->addEventListener(TimerEvent::TIMER, [&](Event&) {
        log.push_back("5s@" + std::to_string(runtime.frameCount()));
    });
    oneSecondTwice->addEventListener(TimerEvent::TIMER, [&](Event&) {
        log.push_back("1s@" + std::to_string(runtime.frameCount()));
    });
    oneSecondTwice->addEventListener(TimerEvent::TIMER_COMPLETE, [&](Event&) {
        log.push_back("done@" + std::to_string(runtime.frameCount()));
    });
    fiveSeconds->start();
    oneSecondTwice->start();

    // At 30 fps one second is 30 frames and five seconds are 150, so after 149 ticks only the
    // one-second timer has fired, its second firing also sending TIMER_COMPLETE.
    ticks(149);
    EXPECT_EQ(log, (std::vector<std::string>{"1s@30", "1s@60", "done@60"}));
    loop.tick();
    EXPECT_EQ(log.back(), "5s@150");
    ticks(150);
    EXPECT_EQ(log.back(), "5s@300");
    // The repeating five-second timer has fired at 150 and 300; the other stopped by itself after
    // two firings.
    EXPECT_EQ(fiveSeconds->currentCount(), 2);
    EXPECT_FALSE(oneSecondTwice->running());
    EXPECT_EQ(oneSecondTwice->currentCount(), 2);

    // reset stops the timer and zeroes its count, so the 200 ticks below add nothing.
    fiveSeconds->reset();
    EXPECT_EQ(fiveSeconds->currentCount(), 0);
    ticks(200);
    EXPECT_EQ(log.back(), "5s@300");  // stopped timers stay quiet
    // A negative delay is rejected.
    EXPECT_THROW(rt::Timer(-1), rt::RangeError);
}

TEST_F(FrameLoopTest, TimerStartedLaterCountsFromItsStart) {
    ticks(10);
    rt::Timer t(100);  // 3 frames at 30 fps (100 ms = 3 x 33.3 ms)
    int fired = 0;
    t.addEventListener(TimerEvent::TIMER, [&](Event&) { ++fired; });
    t.start();
    // Started at frame 10, it fires on the third tick after its start, not counting from frame 0.
    ticks(2);
    EXPECT_EQ(fired, 0);
    ticks(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(FrameLoopTest, EnterFrameReachesListenersOnAndOffTheList) {
    auto parent = std::make_shared<rt::Sprite>();
    auto onList = parent->addChild(std::make_shared<rt::Sprite>());
    auto offList = std::make_shared<rt::Sprite>();
    std::vector<std::string> log;
    // A capture listener is never called: the event goes straight to each target, with no
    // capture or bubble phase.
    parent->addEventListener(
        Event::ENTER_FRAME, [&](Event&) { log.push_back("parent-capture"); }, true);
    rt::Listener onListener([&](Event& e) {
        EXPECT_EQ(e.target(), onList.get());
        log.push_back("on");
    });
    onList->addEventListener(Event::ENTER_FRAME, onListener);
    offList->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("off"); });
    // Both sprites are reached whether or not they are on the display list.
    loop.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"on", "off"}));

    log.clear();
    onList->removeEventListener(Event::ENTER_FRAME, onListener);
    // Removing a listener that was never registered is expected not to throw.
    parent->removeEventListener(Event::ENTER_FRAME, rt::Listener(), true);  // not registered
    offList.reset();  // a dead object is no longer called
    loop.tick();
    EXPECT_TRUE(log.empty());
}

TEST_F(FrameLoopTest, EnterFrameListenerMayFreeOthersAndAddNewOnes) {
    auto a = std::make_shared<rt::Sprite>();
    auto b = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> late;
    int aCalls = 0, bCalls = 0, lateCalls = 0;
    // The test relies on a being called before b in this tick, so b is destroyed before its turn
    // and never runs.
    a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++aCalls;
        b.reset();
        // late is made only on the first call, so later ticks do not replace it.
        if (!late) {
            late = std::make_shared<rt::Sprite>();
            late->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++lateCalls; });
        }
    });
    b->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++bCalls; });
    loop.tick();
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(lateCalls, 0);  // added during the broadcast: from the next frame on
    loop.tick();
    EXPECT_EQ(lateCalls, 1);
}

TEST_F(FrameLoopTest, OrderWithinOneTick) {
    std::vector<std::string> log;
    // Three empty frames give the clip room to advance.
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->frames.resize(3);
    auto clip = std::make_shared<rt::MovieClip>(timeline);
    // Index 1 is frame 2, so the script runs on the second tick, when currentFrame becomes 2.
    clip->addFrameScript(1, [&] { log.push_back("script"); });
    auto watcher = std::make_shared<rt::Sprite>();
    watcher->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        log.push_back("enterFrame frame " + std::to_string(clip->currentFrame()));
    });
    // A 1 ms delay is shorter than a frame, so the timer fires on every tick.
    rt::Timer timer(1);
    timer.addEventListener(TimerEvent::TIMER, [&](Event&) { log.push_back("timer"); });
    timer.start();
    runtime.mainQueue().post([&] { log.push_back("input"); });
    loop.tick();
    loop.tick();
    // Per tick: posted calls first, then timers, then frame scripts, then ENTER_FRAME.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "timer", "enterFrame frame 1", "timer",
                                             "script", "enterFrame frame 2"}));
}

TEST(Capabilities, DeviceRunsReportArmAndTheirScreen) {
    {
        rt::RuntimeOptions options;
        options.device = true;
        // The inner scope ends the device runtime before the desktop one is made.
        rt::Runtime device(options);
        EXPECT_EQ(rt::Capabilities::cpuArchitecture(), "ARM");
    }
#if defined(__x86_64__) || defined(__i386__)
    rt::Runtime desktop;
    EXPECT_EQ(rt::Capabilities::cpuArchitecture(), "x86");
#endif
    // With no screen overlay set, the screen reports 800 by 480.
    EXPECT_EQ(rt::Capabilities::screenResolutionX(), 800);
    EXPECT_EQ(rt::Capabilities::screenResolutionY(), 480);

    // A device's screen reports its pixels.
    struct PhoneScreen : rt::ScreenOverlay {
        int widthPoints() const override { return 480; }
        int heightPoints() const override { return 320; }
        int widthPixels() const override { return 960; }
        int heightPixels() const override { return 640; }
        void draw(cairo_t*) override {}
        bool changed() const override { return false; }
        bool pointerDown(double, double) override { return false; }
        bool pointerMove(double, double) override { return false; }
        bool pointerUp(double, double) override { return false; }
        bool keyDown(std::uint32_t) override { return false; }
    };
    rt::Runtime phone;
    phone.setScreenOverlay(std::make_shared<PhoneScreen>());
    EXPECT_EQ(rt::Capabilities::screenResolutionX(), 960);
    EXPECT_EQ(rt::Capabilities::screenResolutionY(), 640);
}

}  // namespace

namespace {

// Delayed calls count on the runtime's clock: at 30 fps a 60-second delay takes 1,800 frames.
TEST_F(FrameLoopTest, ClockCallsRunInDueOrderOnTheRuntimeClock) {
    // ClockCalls::of gives the calls belonging to this runtime.
    auto& calls = rt::ClockCalls::of(runtime);
    std::vector<std::string> log;
    auto note = [&](std::string what) {
        // what is copied into each callback, while log and the fixture are held by reference and
        // must outlive the calls.
        return [&log, what, this] {
            log.push_back(what + "@" + std::to_string(runtime.frameCount()));
        };
    };
    calls.after(60000, note("minute"));
    calls.after(1000, note("second-a"));
    calls.after(1000, note("second-b"));
    // Cancelled before any tick, so it never runs, and pending reports false at once.
    const auto cancelled = calls.after(500, note("cancelled"));
    calls.after(0, [&] {
        log.push_back("now@" + std::to_string(runtime.frameCount()));
        // A zero-delay call added while calls are running waits for the next tick instead of
        // running in the same pass.
        calls.after(0, note("scheduled-while-running"));
    });
    calls.cancel(cancelled);
    EXPECT_FALSE(calls.pending(cancelled));

    ticks(1799);
    // Calls due on the same frame run in the order they were scheduled; 1000 ms is 30 frames.
    EXPECT_EQ(log, (std::vector<std::string>{"now@1", "scheduled-while-running@2", "second-a@30",
                                             "second-b@30"}));
    loop.tick();
    EXPECT_EQ(log.back(), "minute@1800");
}

TEST_F(FrameLoopTest, PerFrameCallsRunEveryTickUntilCancelledAndErrorsStayInTheirCall) {
    auto& calls = rt::ClockCalls::of(runtime);
    int frames = 0;
    // self is set before the first tick, and the lambda reads it by reference when it cancels
    // itself.
    rt::ClockCalls::Id self = 0;
    self = calls.everyFrame([&] {
        if (++frames == 3)
            calls.cancel(self);
    });
    bool later = false;
    // The throw is caught and written to stderr with its message, and the next call still runs.
    calls.after(0, [] { throw rt::Error("boom"); });
    calls.after(0, [&] { later = true; });
    testing::internal::CaptureStderr();
    ticks(5);
    const std::string reported = testing::internal::GetCapturedStderr();
    // Cancelled on its third call, the per-frame call is skipped on ticks 4 and 5.
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(later);
    EXPECT_NE(reported.find("boom"), std::string::npos);
    EXPECT_NE(reported.find("a delayed call"), std::string::npos);
}

}  // namespace

// In a window the clock is real time; a suspended application's clock stands still and goes on
// from where it stopped, leaving the time away out.
TEST(WindowClock, StandsStillWhileSuspended) {
    rt::RuntimeOptions options;
    options.headless = false;
    rt::Runtime runtime(options);
    const auto realNow = [] { return std::chrono::steady_clock::now(); };
    runtime.setSuspended(true);
    const double stopped = runtime.clockMs();
    // Spins for 50 ms of real time while suspended.
    for (const auto start = realNow(); realNow() - start < std::chrono::milliseconds(50);) {
    }
    EXPECT_EQ(runtime.clockMs(), stopped);
    runtime.setSuspended(false);
    const double resumed = runtime.clockMs();
    EXPECT_GE(resumed, stopped);
    // The bound leaves room for the time between resuming and reading the clock, but not for the
    // 50 ms spent suspended.
    EXPECT_LT(resumed - stopped, 50.0);
}

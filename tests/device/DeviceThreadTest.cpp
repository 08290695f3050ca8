#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/core/DeviceCore.h"
#include "device/core/DeviceLog.h"
#include "device/threads/DeviceThread.h"
#include "device/threads/MainRunLoop.h"
#include "tests/device/DeviceFixture.h"

namespace {

using dev::DeviceThread;
using dev::MainRunLoop;

using DeviceThreadTest = DeviceFixture;

TEST_F(DeviceThreadTest, WorkHandedOverFromAThreadRunsOnTheMainThreadAtTheNextTick) {
    // A plain thread (not a device one) posting and then waiting.
    std::atomic<bool> ranOnMain{false};
    std::atomic<std::uint64_t> waitedAt{0};
    std::thread other([&] {
        MainRunLoop::performOnMain([&] { ranOnMain = MainRunLoop::isMainThread(); });
        MainRunLoop::performOnMainAndWait([&] { waitedAt = frame(); });
    });
    // Nothing runs between ticks; the waiting thread is let go by the tick that runs its work.
    while (waitedAt == 0)
        step();
    other.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_FALSE([] {
        bool onMain = true;
        std::thread([&] { onMain = MainRunLoop::isMainThread(); }).join();
        return onMain;
    }());
}

TEST_F(DeviceThreadTest, OnTheMainThreadWaitingForTheMainThreadRunsInline) {
    bool ran = false;
    MainRunLoop::performOnMainAndWait([&] {
        // Nested, as work that itself hands work to the main thread.
        MainRunLoop::performOnMainAndWait([&] { ran = true; });
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(MainRunLoop::isMainThread());
}

TEST_F(DeviceThreadTest, WaitingForTheMainThreadWhileTheRuntimeEndsReturnsWithoutTheWork) {
    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    auto waiting = std::make_shared<std::atomic<bool>>(false);
    DeviceThread::detach("waits", [=] {
        waiting->store(true);
        MainRunLoop::performOnMainAndWait([=] { ran->store(true); });
        returned->store(true);
    });
    // The thread has handed its work over (as before a tick), and no tick runs it: the runtime
    // ends, and the device joins the thread.
    runtime().settleOutsideWork(std::chrono::minutes(1));
    EXPECT_TRUE(*waiting);
    endRuntime();
    EXPECT_TRUE(*returned);
    EXPECT_FALSE(*ran);
}

TEST_F(DeviceThreadTest, QuittingWakesAThreadPausedForAnHour) {
    auto slept = std::make_shared<std::atomic<int>>(-1);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    DeviceThread::detach("quick", [] {});
    DeviceThread::detach("sleeper", [=] {
        slept->store(DeviceThread::sleepFor(3600) ? 1 : 0);
        EXPECT_TRUE(DeviceThread::quitting());
        // Once quitting, a pause ends at once and no work reaches the main thread.
        EXPECT_FALSE(DeviceThread::sleepFor(3600));
        MainRunLoop::performOnMainAndWait([] { ADD_FAILURE() << "ran while quitting"; });
        returned->store(true);
    });
    step(3);
    EXPECT_EQ(*slept, -1);
    endRuntime();
    EXPECT_TRUE(*returned);
    EXPECT_EQ(*slept, 0);
    // The log names the thread quitting cut short, not the one that had ended.
    std::ifstream in(data_.path() / "device" / "phone" / "device.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str(), "thread sleeper stopped by quitting\n");
}

TEST_F(DeviceThreadTest, PausesAndDelayedCallsAreCountedOnTheRuntimeClock) {
    // 30 frames a second: a call delayed by a second at frame 0 runs in frame 30, one delayed by
    // two seconds and cancelled never runs.
    std::vector<std::uint64_t> ran;
    MainRunLoop::performAfterDelay(1.0, [&] { ran.push_back(frame()); });
    const auto cancelled = MainRunLoop::performAfterDelay(2.0, [&] { ran.push_back(0); });
    MainRunLoop::cancel(cancelled);

    // A thread started at frame 0 pauses for a second: its wake time is set as the next tick
    // takes the pause up (frame 1), so it wakes in frame 31 and its result arrives in frame 32.
    auto woke = std::make_shared<std::atomic<std::uint64_t>>(0);
    DeviceThread::detach("pauser", [this, woke] {
        if (DeviceThread::sleepFor(1.0))
            MainRunLoop::performOnMain([this, woke] { woke->store(frame()); });
    });
    step(100);
    EXPECT_EQ(ran, std::vector<std::uint64_t>{30});
    EXPECT_EQ(*woke, 32u);
}

TEST_F(DeviceThreadTest, AThreadsResultArrivesAtTheSameFrameInEveryRun) {
    // A thread that works (as if computing or fetching) between pauses, waits for the main thread
    // and starts a thread of its own; each hand-off lands at a frame fixed by the clock alone.
    const auto run = [this] {
        startRuntime();
        auto frames = std::make_shared<std::vector<std::uint64_t>>();
        DeviceThread::detach("worker", [this, frames] {
            for (int round = 0; round < 3; ++round) {
                volatile unsigned spin = 0;
                for (unsigned i = 0; i < 200000; ++i)
                    spin = spin + i;
                std::this_thread::yield();
                MainRunLoop::performOnMain([this, frames] { frames->push_back(frame()); });
                MainRunLoop::performOnMainAndWait([this, frames] { frames->push_back(frame()); });
                DeviceThread::detach("child", [this, frames] {
                    std::this_thread::yield();
                    MainRunLoop::performOnMain([this, frames] { frames->push_back(frame()); });
                });
                if (!DeviceThread::sleepFor(0.5))
                    return;
            }
        });
        step(120);
        endRuntime();
        return *frames;
    };
    const auto first = run();
    // Started at frame 0: posts in 1 and waits to be run in 1, its child posts for frame 2,
    // then pauses half a second from frame 2 (wake in 17) ...
    EXPECT_EQ(first, (std::vector<std::uint64_t>{1, 1, 2, 18, 18, 19, 35, 35, 36}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(run(), first) << "run " << i;
}

// In a run that settles (headless), what threads awake at once post and log reaches the main
// thread and the log in the order they were started, not in the order they got there: here the
// second gets there first.
TEST_F(DeviceThreadTest, ThreadsAwakeAtOnceHandOverInTheOrderTheyWereStarted) {
    runtime().outsideWork().markSettled();
    std::atomic<bool> secondDone{false};
    std::vector<std::string> ran;
    DeviceThread::detach("first", [&] {
        while (!secondDone)
            std::this_thread::yield();
        dev::log("first logs");
        MainRunLoop::performOnMain([&] { ran.push_back("first posts"); });
        dev::log("first logs again");
    });
    DeviceThread::detach("second", [&] {
        dev::log("second logs");
        MainRunLoop::performOnMain([&] { ran.push_back("second posts"); });
        secondDone = true;
    });
    step(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first posts", "second posts"}));
    std::ifstream in(data_.path() / "device" / "phone" / "device.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str(), "first logs\nfirst logs again\nsecond logs\n");
}

TEST_F(DeviceThreadTest, AThreadIsJoinedOnceItHasEndedSoALongRunKeepsNoStacks) {
    dev::ThreadHub& hub = dev::DeviceCore::current()->threads();
    auto ran = std::make_shared<std::atomic<int>>(0);
    // As banner refreshes start them: one after another, each ending before the next starts,
    // some after a pause on the clock.
    for (int i = 0; i < 200; ++i) {
        DeviceThread::detach("refresh", [=] {
            if (i % 2 == 0)
                DeviceThread::sleepFor(0.1);
            ++*ran;
        });
        step(5);
        EXPECT_LE(hub.threadCount(), 1u) << "after thread " << i;
    }
    step();
    EXPECT_EQ(*ran, 200);
    EXPECT_EQ(hub.threadCount(), 0u);
}

}  // namespace

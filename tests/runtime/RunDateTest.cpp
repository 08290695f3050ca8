#include <gtest/gtest.h>

#include <chrono>

#include "runtime/core/Runtime.h"
#include "runtime/loop/FrameLoop.h"

namespace {

using namespace std::chrono_literals;
using Date = std::chrono::system_clock::time_point;

// A headless run's date starts at the same instant and moves with its frames, whatever the
// machine's calendar says; a window run's date is the machine's.
TEST(RunDate, HeadlessFollowsTheFramesAndAWindowTheMachine) {
    const Date start = rt::Runtime::kHeadlessStartDate;
    const struct {
        Date machine;
        double fps;
        int frames;
        Date headless;
    } cases[] = {
        {Date(std::chrono::seconds(978307200)), 30, 0, start},
        {Date(std::chrono::seconds(1956528000)), 30, 0, start},
        {Date(std::chrono::seconds(1956528000)), 30, 45, start + 1500ms},
        {Date(std::chrono::seconds(978307200)), 60, 45, start + 750ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.frames << " frames");
        rt::RuntimeOptions options;
        options.fps = c.fps;
        options.systemClock = [machine = c.machine] { return machine; };
        {
            rt::Runtime headless(options);
            rt::FrameLoop loop(headless);
            for (int i = 0; i < c.frames; ++i)
                loop.tick();
            EXPECT_EQ(headless.date(), c.headless);
        }
        options.headless = false;
        const rt::Runtime window(options);
        EXPECT_EQ(window.date(), c.machine);
    }
}

}  // namespace

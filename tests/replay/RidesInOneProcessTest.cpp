// Rides played one after another in one process, each on a runtime of its own, ride exactly as
// they do alone: nothing a ride leaves behind (statics, cached saves, registries) changes the next.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/app/GAMESCREEN.h"
#include "game/ride/biker.h"
#include "replay/Replay.h"
#include "replay/ReplayRun.h"
#include "replay/RideTrace.h"

namespace {

struct Ride {
    std::string line;
    std::vector<RideTrace::Sample> trace;
    // The back wheel after every frame, unrounded: a finer check than the trace.
    std::vector<std::pair<double, double>> wheel;
};

Ride ride(const std::string& name) {
    const Replay replay = Replay::load(std::filesystem::path(BMX_SOURCE_DIR) / "replays" / name);
    ReplayRun run(replay);
    Ride out;
    RideTrace trace;
    run.setObserver([&](std::uint64_t frame, const GAMESCREEN& screen) {
        trace.afterFrame(frame, screen);
        if (!screen.destroyed())
            out.wheel.emplace_back(screen.bike()->wheelBack()->x(),
                                   screen.bike()->wheelBack()->y());
    });
    out.line = run.play().line();
    out.trace = trace.samples();
    // Both replays record their ride: a run that matches the other but not the record would
    // only show that both went wrong the same way.
    EXPECT_EQ(out.line, replay.expect) << name;
    EXPECT_EQ(RideTrace::firstDifference(replay.trace, out.trace), "") << name;
    return out;
}

void expectSameRide(const Ride& first, const Ride& again) {
    EXPECT_EQ(again.line, first.line);
    EXPECT_EQ(RideTrace::firstDifference(first.trace, again.trace), "");
    ASSERT_EQ(again.wheel.size(), first.wheel.size());
    for (std::size_t i = 0; i < first.wheel.size(); ++i) {
        ASSERT_EQ(again.wheel[i], first.wheel[i]) << "after frame " << i + 1;
    }
}

constexpr const char* LEVEL1 = "level01-crash.replay";
constexpr const char* LEVEL2 = "level02-crash.replay";

TEST(RidesInOneProcess, TheSameReplayTwiceRidesTheSame) {
    const Ride first = ride(LEVEL1);
    ASSERT_FALSE(first.trace.empty());
    const Ride again = ride(LEVEL1);
    expectSameRide(first, again);
}

TEST(RidesInOneProcess, AnotherLevelBetweenLeavesTheRideUnchanged) {
    const Ride first = ride(LEVEL1);
    const Ride between = ride(LEVEL2);
    EXPECT_NE(between.line, first.line);
    const Ride again = ride(LEVEL1);
    expectSameRide(first, again);
}

}  // namespace

// The generator's jump arcs in document space (y up): the rider's flight mirrored, ending on the
// first frame the back wheel is down at the floor. Numbers worked out frame by frame by hand:
// a jump rises 33, 28.7, 24.73 ... (the push decays by 0.9, gravity grows by 1).

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/levelgen/Flight.h"

using namespace levelgen;

TEST(Flight, ArcsRiseAndComeDownToTheFloor) {
    struct Case {
        const char* what;
        Takeoff takeoff;
        double floorY;
        int maxFrames;
        size_t frames;
        FlightPoint first, apex, last;
    };
    const Case cases[] = {
        {"jump from level ground",
         {0, 9, 16, 33, 0, 0},
         9,
         120,
         26,
         {16, 42},
         {176, 180.4425},
         {416, -7.3216}},
        // Thrown up and forward: the wheel is back at the floor exactly, which ends the arc.
        {"arrow throw", {0, 9, 0, 0, 10, -12}, 9, 120, 25, {10, 21}, {120, 87}, {250, 9}},
        {"fall cut at the frame limit",
         {0, 9, 0, 0, 10, -12},
         -5000,
         40,
         40,
         {10, 21},
         {120, 87},
         {400, -288}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FlightPoint> path = fly(c.takeoff, c.floorY, c.maxFrames);
        ASSERT_EQ(path.size(), c.frames);
        auto apex =
            std::max_element(path.begin(), path.end(),
                             [](const FlightPoint& a, const FlightPoint& b) { return a.y < b.y; });
        const FlightPoint got[] = {path.front(), *apex, path.back()};
        const FlightPoint want[] = {c.first, c.apex, c.last};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << "point " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << "point " << i;
        }
        for (size_t i = 0; i + 1 < path.size(); ++i)
            EXPECT_GT(path[i].y, c.floorY) << "frame " << i + 1 << " is already down";
    }
}

// The flight step without display objects follows the real rider through the air to the last
// bit, so the level generator, which steps it to lay stars and size arrow throws, cannot drift
// from the game.
#include <gtest/gtest.h>

#include <functional>

#include "game/ride/RiderFlight.h"
#include "game/ride/biker.h"
#include "tests/game/ride/RideWorld.h"

namespace {

struct Takeoff {
    const char* what;
    LevelText level;
    // Puts the rider into the air. The rider does not show an arrow's throw, so one given is
    // also written to the second argument's powX and powY.
    std::function<void(RideWorld&, RiderFlight& arrow)> leave;
    int minFrames;  // a real arc, not a hop
};

void rest(RideWorld& world) {
    for (int i = 0; i < 60 && !world.bike().onGround(); ++i)
        world.step();
    ASSERT_TRUE(world.bike().onGround());
}

// Rests, pedals and rolls one frame so that the speed is an uneven double.
void rollAt(RideWorld& world, double speed) {
    rest(world);
    world.bike().speed(speed);
    world.step();
}

RiderFlight stateOf(biker& bike, const RiderFlight& arrow) {
    return {bike.wheelBack()->x(),
            bike.wheelBack()->y(),
            bike.currentSpeed(),
            bike.currentJumpPower(),
            bike.currentGrav(),
            arrow.powX,
            arrow.powY};
}

}  // namespace

TEST(RiderFlight, FollowsTheRealRiderFrameByFrameToTheBit) {
    const Takeoff takeoffs[] = {
        {"jump from level ground", LevelText().start(0, -20).ground({{-2000, 0}, {6000, 0}}),
         [](RideWorld& w, RiderFlight&) {
             rollAt(w, 16);
             w.bike().doJump();
         },
         20},
        {"jump off a rising slope",
         LevelText().start(0, -20).ground({{-2000, 0}, {100, 0}, {1100, -400}, {6000, -400}}),
         [](RideWorld& w, RiderFlight&) {
             rest(w);
             for (int i = 0; i < 60 && w.bike().wheelBack()->x() < 200; ++i) {
                 w.bike().speed(14);  // pedalling up the slope
                 w.step();
             }
             ASSERT_GT(w.bike().wheelBack()->x(), 200);
             w.bike().doJump();
             ASSERT_GT(w.bike().currentJumpPower(), RiderFlight::JUMP_POWER);
         },
         20},
        {"roll off an edge",
         LevelText().start(0, -20).ground({{-2000, 0}, {100, 0}, {100, 600}, {6000, 600}}),
         [](RideWorld& w, RiderFlight&) {
             rollAt(w, 9);
             for (int i = 0; i < 60 && w.bike().onGround(); ++i)
                 w.step();
             ASSERT_FALSE(w.bike().onGround());
         },
         10},
        // A long fall after an upward throw: gravity reaches its cap, raised by the throw.
        {"arrow throw", LevelText().start(0, -3000).ground({{-2000, 0}, {20000, 0}}),
         [](RideWorld& w, RiderFlight& arrow) {
             arrow.powX = 7.3;
             arrow.powY = -11.6;
             w.bike().launch(arrow.powX, arrow.powY);
         },
         50},
    };
    for (const Takeoff& t : takeoffs) {
        SCOPED_TRACE(t.what);
        RideWorld world(t.level);
        RiderFlight arrow;
        t.leave(world, arrow);
        if (testing::Test::HasFatalFailure())
            return;
        biker& bike = world.bike();
        RiderFlight flight = stateOf(bike, arrow);
        int frames = 0;
        for (; frames < 300; ++frames) {
            world.step();
            flight.step();
            // The frame that lands puts the wheel on the ground instead.
            if (bike.onGround() || bike.grinding())
                break;
            ASSERT_EQ(bike.wheelBack()->x(), flight.x) << "frame " << frames + 1;
            ASSERT_EQ(bike.wheelBack()->y(), flight.y) << "frame " << frames + 1;
            ASSERT_EQ(bike.currentGrav(), flight.grav) << "frame " << frames + 1;
            ASSERT_EQ(bike.currentJumpPower(), flight.jumpPower) << "frame " << frames + 1;
        }
        EXPECT_TRUE(bike.onGround()) << "landed after " << frames << " frames";
        EXPECT_GE(frames, t.minFrames);
        if (arrow.powY < 0) {
            EXPECT_EQ(flight.grav, RiderFlight::GRAV_CAP - arrow.powY);
        }
    }
}

// The rider's physics, checked against hand-worked numbers on small levels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/app/GAMESCREEN.h"
#include "game/objects/trickName.h"
#include "game/ride/biker.h"
#include "runtime/display/TextField.h"
#include "tests/game/ride/RideWorld.h"

namespace {

// Flat unfilled ground along y = 0; a resting wheel centre sits at y = -9.
LevelText flatLevel(double startX = 0, double startY = -20) {
    LevelText level;
    level.start(startX, startY).ground({{-2000, 0}, {4000, 0}});
    return level;
}

// Steps until the bike rests on the ground.
void land(RideWorld& world) {
    for (int i = 0; i < 60 && !world.bike().onGround(); ++i)
        world.step();
    ASSERT_TRUE(world.bike().onGround());
}

double backX(RideWorld& w) {
    return w.bike().wheelBack()->x();
}
double backY(RideWorld& w) {
    return w.bike().wheelBack()->y();
}
double frontX(RideWorld& w) {
    return w.bike().wheelFront()->x();
}
double frontY(RideWorld& w) {
    return w.bike().wheelFront()->y();
}

}  // namespace

TEST(biker, ResetPlacesFrontWheelAt54AndTheFirstStepAt56) {
    RideWorld world(LevelText().start(100, -300).ground({{-2000, 0}, {4000, 0}}));
    biker& bike = world.bike();
    EXPECT_EQ(backX(world), 100);
    EXPECT_EQ(frontX(world), 154);
    EXPECT_EQ(frontY(world), -300);
    EXPECT_FALSE(bike.onGround());
    EXPECT_TRUE(bike.wheelBack()->visible());
    EXPECT_FALSE(bike.trick()->visible());

    world.step();
    // All speeds are 0: the back wheel stays, the front is put back at the wheelbase.
    EXPECT_EQ(backX(world), 100);
    EXPECT_EQ(backY(world), -300);
    EXPECT_DOUBLE_EQ(frontX(world), 156);
    EXPECT_DOUBLE_EQ(frontY(world), -300);
    EXPECT_EQ(bike.bmx()->x(), 100);
    EXPECT_EQ(bike.bmx()->y(), -300);
}

TEST(biker, FallsOntoGroundAndRestsNineAboveIt) {
    RideWorld world(flatLevel(0, -100));
    land(world);
    EXPECT_EQ(backY(world), -9);
    EXPECT_DOUBLE_EQ(frontY(world), -9);
    EXPECT_DOUBLE_EQ(world.bike().angle(), 0);
}

TEST(biker, JumpFromLevelGroundRises33ThenAbout28_7Then24_73) {
    RideWorld world(flatLevel());
    land(world);
    world.bike().doJump();
    EXPECT_DOUBLE_EQ(world.bike().currentJumpPower(), 33);
    EXPECT_EQ(world.bike().currentGrindTimer(), 3);
    EXPECT_TRUE(world.bike().trick()->visible());
    EXPECT_FALSE(world.bike().wheelBack()->visible());

    const double rises[] = {33, 28.7, 24.73};
    for (double rise : rises) {
        double before = backY(world);
        world.step();
        EXPECT_NEAR(before - backY(world), rise, 1e-9);
    }
}

TEST(biker, JumpNeedsGroundOrRail) {
    RideWorld world(flatLevel(0, -200));
    world.bike().doJump();
    EXPECT_EQ(world.bike().currentJumpPower(), 0);
    EXPECT_EQ(world.screen().currentScore(), 0);  // no trick caption either
}

// Jumps with the player's key on the real trick clip: each jump names the trick whose pose the
// clip then shows, and eight jumps go once round the eight tricks.
TEST(biker, EightJumpsCycleThroughTheEightTricksCaptionMatchingPose) {
    RideWorld world(flatLevel());
    world.frame(60);
    ASSERT_TRUE(world.bike().onGround());
    const std::vector<std::string> expected = {
        "Tail whip +100", "No footer +100",  "Double candy bar +100", "No hands +100",
        "Table top +100", "Front flip +100", "Back flip +100",        "Back peg grab +100"};
    std::vector<std::string> captions;
    for (int jump = 0; jump < 8; ++jump) {
        world.keyDown(38);
        world.frame();
        world.keyUp(38);
        const auto* caption = dynamic_cast<const trickName*>(world.screen().objects().back().get());
        ASSERT_NE(caption, nullptr) << "jump " << jump + 1;
        auto txt = std::dynamic_pointer_cast<rt::TextField>(caption->skin()->getChildByName("txt"));
        ASSERT_NE(txt, nullptr);
        captions.push_back(txt->text());
        EXPECT_EQ(world.bike().trick()->currentFrame(), jump < 7 ? jump + 2 : 1)
            << "pose of " << txt->text();
        for (int i = 0; i < 60 && !world.bike().onGround(); ++i)
            world.frame();
        ASSERT_TRUE(world.bike().onGround()) << "jump " << jump + 1;
    }
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(world.screen().currentScore(), 800);
}

TEST(biker, PedalSetsSpeedOnlyOnTheGroundScaledBySpeedZones) {
    RideWorld world(flatLevel(0, -200));
    world.bike().speed(22);
    EXPECT_EQ(world.bike().currentSpeed(), 0) << "in the air a pedal stroke does nothing";

    land(world);
    struct Case {
        const char* zone;
        int applySlow;  // -1 none, 0 fast, 1 slow
        double expected;
    } cases[] = {{"none", -1, 22}, {"slow", 1, 11}, {"fast", 0, 33}};
    for (const Case& c : cases) {
        if (c.applySlow >= 0)
            world.bike().applySlow(c.applySlow == 1);
        world.bike().speed(22);
        EXPECT_DOUBLE_EQ(world.bike().currentSpeed(), c.expected) << c.zone;
    }
}

TEST(biker, SpeedZoneFactorHolds20FramesThenEases) {
    RideWorld world(flatLevel());
    land(world);
    world.bike().applySlow(true);
    for (int i = 0; i < 20; ++i)
        world.step();
    EXPECT_DOUBLE_EQ(world.bike().currentChangeSpeed(), -0.5);
    world.step();
    EXPECT_DOUBLE_EQ(world.bike().currentChangeSpeed(), -0.45);
}

// The ground drops from y 0 to y `drop` at x 0; the bike rolls right towards it.
TEST(biker, DropOf56LeavesTheGroundButADropOf55IsRiddenDown) {
    for (double drop : {56.0, 55.0}) {
        SCOPED_TRACE(drop);
        RideWorld world(
            LevelText().start(-60, -20).ground({{-2000, 0}, {0, 0}, {0, drop}, {4000, drop}}));
        land(world);
        world.bike().speed(22);
        // Roll until the back wheel starts a frame beyond the step.
        while (backX(world) <= 0)
            world.step();
        double x = backX(world);
        double y = backY(world);
        ASSERT_EQ(y, -9);
        world.step();
        if (drop == 56) {
            EXPECT_FALSE(world.bike().onGround());
            EXPECT_EQ(backX(world), x) << "no forward move in the edge frame";
            EXPECT_EQ(backY(world), y);
            EXPECT_DOUBLE_EQ(world.bike().currentJumpPower(), 5);
            EXPECT_EQ(world.bike().currentGrindTimer(), 14);  // 15, less this frame's tick
            EXPECT_GE(world.bike().currentSpeed(), 4 * 0.95);
        } else {
            EXPECT_TRUE(world.bike().onGround());
            EXPECT_EQ(backY(world), y + 55);
            EXPECT_GT(backX(world), x);
        }
    }
}

TEST(biker, EdgeDropKeepsAtLeastSpeed4) {
    // Crawling over a cliff: speed below 4 is raised to 4 before the frame's decay.
    RideWorld world(LevelText().start(-3, -20).ground({{-2000, 0}, {0, 0}, {0, 300}, {4000, 300}}));
    land(world);
    world.bike().speed(4);
    while (world.bike().onGround())
        world.step();
    EXPECT_DOUBLE_EQ(world.bike().currentSpeed(), 4 * 0.95);
}

TEST(biker, UnfilledGroundIsFoundUpTo25AboveAWheelFilledFromAnyDepth) {
    struct Case {
        bool filled;
        double depth;  // wheel centre below the line
        bool pulledUp;
    } cases[] = {{false, 25, true}, {false, 25.5, false}, {true, 25.5, true}, {true, 400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filled " << c.filled << " depth " << c.depth);
        // A second ground far below catches a wheel that misses the first.
        RideWorld world(LevelText()
                            .start(0, c.depth)
                            .ground({{-2000, 0}, {4000, 0}}, c.filled)
                            .ground({{-2000, 1000}, {4000, 1000}}));
        world.step();
        if (c.pulledUp) {
            EXPECT_TRUE(world.bike().onGround());
            EXPECT_EQ(backY(world), -9);
        } else {
            EXPECT_FALSE(world.bike().onGround());
            EXPECT_EQ(backY(world), c.depth);
        }
    }
}

TEST(biker, WithoutGroundTheWheelsOwnHeightCounts) {
    // Nothing under the bike: it lands at once, then a grounded bike rises 9 per frame.
    RideWorld world(LevelText().start(0, 0).ground({{5000, 0}, {6000, 0}}));
    world.step();
    EXPECT_TRUE(world.bike().onGround());
    EXPECT_EQ(backY(world), -9);
    world.step();
    EXPECT_EQ(backY(world), -18);
    EXPECT_EQ(backX(world), 0);
}

TEST(biker, SlopeIsTakenFromTheFrontWheelsGround) {
    // Flat under the back wheel, a 45 degree climb under the front wheel: the back wheel
    // advances by speed x cos(45).
    RideWorld world(LevelText().start(-60, -20).ground({{-2000, 0}, {-30, 0}, {1000, -1030}}));
    land(world);
    world.bike().speed(10);
    double x = backX(world);
    world.step();
    EXPECT_NEAR(backX(world) - x, 10 * std::cos(std::atan2(-1030.0, 1030.0)), 1e-9);
}

TEST(biker, EqualGroundHeightsFirstFoundSuppliesTheSlope) {
    // The front wheel rests at x 0, where a flat ground and a V-shaped one meet at the same
    // height: the ground listed first supplies the slope rolled along.
    const LevelText::Points flat = {{-2000, 0}, {4000, 0}};
    const LevelText::Points vee = {{-500, 500}, {0, 0}, {500, 500}};
    struct Case {
        bool flatFirst;
        double advance;
    } cases[] = {{true, 10}, {false, 10 * std::cos(std::atan2(-500.0, 500.0))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flatFirst);
        LevelText level;
        level.start(-56, -20);
        if (c.flatFirst) {
            level.ground(flat).ground(vee);
        } else {
            level.ground(vee).ground(flat);
        }
        RideWorld world(level);
        land(world);
        ASSERT_EQ(frontX(world), 0);
        world.bike().speed(10);
        double x = backX(world);
        world.step();
        EXPECT_NEAR(backX(world) - x, c.advance, 1e-9);
    }
}

namespace {

// A bike thrown to the right at 20 pixels per frame from (0, -300) reaches x 120 in its sixth
// flight frame, 15 pixels lower. A rail from x 100 to 1000 lies `gap` above that point.
bool caughtAfterThrow(double gap) {
    const double startY = -300;
    const double railY = startY + 15 - gap;
    RideWorld world(LevelText()
                        .start(0, startY)
                        .ground({{-2000, 2000}, {4000, 2000}})
                        .rail({{100, railY}, {1000, railY}}));
    world.bike().launch(20, 0);
    for (int i = 0; i < 6; ++i)
        world.step();
    EXPECT_EQ(backX(world), 120);
    return world.bike().grinding();
}

}  // namespace

TEST(biker, RailIsCaughtOnlyWithinFiftyBelowIt) {
    EXPECT_TRUE(caughtAfterThrow(49.9));
    EXPECT_FALSE(caughtAfterThrow(50));
}

TEST(biker, RailIsNotCaughtWhileRising) {
    // Rising from a jump, the wheel ends its fourth frame 2.5 below a rail with the timer run
    // out: still rising, it passes; coming down again it is caught on the rail line.
    const double railY = -9 - 110;
    RideWorld world(LevelText()
                        .start(0, -20)
                        .ground({{-2000, 0}, {4000, 0}})
                        .rail({{-500, railY}, {500, railY}}));
    land(world);
    world.bike().doJump();
    for (int i = 0; i < 4; ++i)
        world.step();
    EXPECT_NEAR(backY(world), -9 - 107.487, 1e-6);
    EXPECT_EQ(world.bike().currentGrindTimer(), 0);
    EXPECT_FALSE(world.bike().grinding());
    for (int i = 0; i < 40 && !world.bike().grinding(); ++i)
        world.step();
    ASSERT_TRUE(world.bike().grinding());
    EXPECT_EQ(backY(world), railY);
    EXPECT_TRUE(world.bike().wheelBack()->visible()) << "a catch ends the trick";
}

TEST(biker, RailBoundsAreStrict) {
    // Dropped straight down at the rail's first vertex x: no candidate, the bike lands below.
    {
        RideWorld world(LevelText()
                            .start(100, -200)
                            .ground({{-2000, 0}, {4000, 0}})
                            .rail({{100, -100}, {900, -100}}));
        land(world);
        EXPECT_EQ(backY(world), -9);
    }
    // Grinding at 15 from x 100 onto an inner vertex at x 145: no segment has it strictly
    // inside, so the bike leaves the rail there.
    {
        RideWorld world(LevelText()
                            .start(100, -200)
                            .ground({{-2000, 0}, {4000, 0}})
                            .rail({{0, -100}, {145, -100}, {900, -100}}));
        for (int i = 0; i < 40 && !world.bike().grinding(); ++i)
            world.step();
        ASSERT_TRUE(world.bike().grinding());
        world.step();  // 115
        world.step();  // 130
        EXPECT_TRUE(world.bike().grinding());
        world.step();  // 145
        EXPECT_FALSE(world.bike().grinding());
        EXPECT_EQ(backX(world), 145);
    }
}

TEST(biker, GrindingScoresAPointEveryFrameIncludingTheLeavingFrame) {
    // Caught at x 100 on a rail ending at x 300; grinding moves 15 a frame: 115 ... 295 on the
    // rail (13 frames), then 310 leaves it, still scoring.
    RideWorld world(LevelText()
                        .start(100, -200)
                        .ground({{-2000, 0}, {4000, 0}})
                        .rail({{0, -100}, {150.5, -100}, {300, -100}}));
    for (int i = 0; i < 40 && !world.bike().grinding(); ++i)
        world.step();
    ASSERT_TRUE(world.bike().grinding());
    EXPECT_DOUBLE_EQ(world.bike().currentFriction(), 0.9);
    int frames = 0;
    while (world.bike().grinding()) {
        world.step();
        ++frames;
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 14);
    EXPECT_EQ(world.screen().currentScore(), 14);
    EXPECT_EQ(backX(world), 310);
    EXPECT_DOUBLE_EQ(world.bike().currentSpeed(), 15);
    EXPECT_DOUBLE_EQ(world.bike().currentJumpPower(), 5);
    EXPECT_EQ(world.bike().currentGrindTimer(), 14);
    EXPECT_DOUBLE_EQ(world.bike().currentFriction(), 1);
}

TEST(biker, RailEndTimerLetsTheBikePassAGapRailJustBelow) {
    // Rail B starts right after rail A's end, 10 lower: the bike leaving A crosses B's line
    // within 15 frames and falls through it to the ground.
    RideWorld world(LevelText()
                        .start(100, -200)
                        .ground({{-2000, 0}, {4000, 0}})
                        .rail({{0, -100}, {200.5, -100}})
                        .rail({{205, -90}, {3000, -90}}));
    for (int i = 0; i < 40 && !world.bike().grinding(); ++i)
        world.step();
    ASSERT_TRUE(world.bike().grinding());
    while (world.bike().grinding())
        world.step();
    land(world);
    EXPECT_EQ(backY(world), -9);
}

TEST(biker, ThrowWhileGrindingEndsTheGrindWithoutATrick) {
    RideWorld world(LevelText()
                        .start(100, -200)
                        .ground({{-2000, 0}, {4000, 0}})
                        .rail({{0, -100}, {900.5, -100}}));
    for (int i = 0; i < 40 && !world.bike().grinding(); ++i)
        world.step();
    ASSERT_TRUE(world.bike().grinding());
    world.bike().launch(5, -10);
    EXPECT_FALSE(world.bike().grinding());
    EXPECT_DOUBLE_EQ(world.bike().currentFriction(), 1);
    EXPECT_EQ(world.bike().currentGrindTimer(), 3);
    EXPECT_FALSE(world.bike().trick()->visible());
}

TEST(biker, CrashFreezesAndHidesUntilReset) {
    RideWorld world(flatLevel());
    land(world);
    world.bike().speed(22);
    world.bike().alive(false);
    double x = backX(world);
    world.step();
    EXPECT_EQ(backX(world), x);
    for (auto part : {std::static_pointer_cast<rt::DisplayObject>(world.bike().bmx()),
                      std::static_pointer_cast<rt::DisplayObject>(world.bike().trick()),
                      std::static_pointer_cast<rt::DisplayObject>(world.bike().wheelBack()),
                      std::static_pointer_cast<rt::DisplayObject>(world.bike().wheelFront())}) {
        EXPECT_FALSE(part->visible());
    }
    world.bike().reset(0, -50);
    EXPECT_TRUE(world.bike().isAlive());
    EXPECT_TRUE(world.bike().bmx()->visible());
    EXPECT_TRUE(world.bike().wheelBack()->visible());
    EXPECT_TRUE(world.bike().wheelFront()->visible());
    EXPECT_FALSE(world.bike().trick()->visible());
}

TEST(biker, HitPointIsTheBackWheelOnStageUnderLastFramesCamera) {
    RideWorld world(flatLevel(500, -20));
    land(world);
    world.bike().speed(22);
    double areaX = world.screen().gameArea->x();
    double areaY = world.screen().gameArea->y();
    world.bike().update();  // the rider's step alone: the camera has not moved yet
    EXPECT_NEAR(world.bike().globalX(), backX(world) + areaX, 1e-9);
    EXPECT_NEAR(world.bike().globalY(), backY(world) + areaY, 1e-9);
}

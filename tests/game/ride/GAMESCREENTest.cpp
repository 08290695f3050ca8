// The play screen: keys, pause, crash and finish countdowns, lives, medals, checkpoints, the
// score pie, the minimap and the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "game/app/GAMESCREEN.h"
#include "game/app/Main.h"
#include "game/objects/car.h"
#include "game/objects/checkPoint2.h"
#include "game/objects/danger.h"
#include "game/objects/speedChanger.h"
#include "game/objects/star.h"
#include "game/ride/biker.h"
#include "tests/game/ride/RideWorld.h"

namespace {

// Key codes as the stage's keyboard events carry them: pressing up (38) jumps once armed, and
// releasing space (32) pedals, as the tests below show.
constexpr int KEY_UP = 38;
constexpr int KEY_SPACE = 32;

// Flat ground at y 0 from x -2000 to 4000; the rider starts at x 0 and lands within frames.
LevelText flatCourse() {
    LevelText level;
    // The start is 20 above the unfilled ground line in gameArea space (y down), so the rider
    // falls a short way and rests 9 above it.
    level.start(0, -20).ground({{-2000, 0}, {4000, 0}});
    return level;
}

// Gives up after 60 frames so that a rider that never lands fails the assertion instead of looping
// forever; a fatal failure here returns only from this helper, so callers go on running.
void landBike(RideWorld& world) {
    for (int i = 0; i < 60 && !world.bike().onGround(); ++i)
        world.step();
    ASSERT_TRUE(world.bike().onGround());
}

// Counts the drawing commands of alternative C in the graphics' command list; the score pie tests
// below use it to see how the pie was last drawn.
template <class C>
int countCommands(const rt::Graphics& g) {
    int n = 0;
    for (const auto& c : g.commands())
        n += std::holds_alternative<C>(c) ? 1 : 0;
    return n;
}

}  // namespace

// The label is the index plus one, and lives are 3 up to index 4 and 5 from index 5; the target
// score is read from the owner's list at the same index.
TEST(GAMESCREEN, LevelLabelAndLivesByLevelIndex) {
    struct Case {
        int level;
        const char* label;
        int lives;
    } cases[] = {{0, "lvl 1", 3}, {4, "lvl 5", 3}, {5, "lvl 6", 5}, {14, "lvl 15", 5}};
    for (const Case& c : cases) {
        RideWorld world(flatCourse(), c.level);
        EXPECT_EQ(world.screen().lvl_txt->text(), c.label);
        EXPECT_EQ(world.screen().lives(), c.lives);
        EXPECT_EQ(world.screen().life_txt->text(), std::to_string(c.lives));
        EXPECT_EQ(world.screen().targetScore(), world.main().topscoreList[c.level]);
    }
}

TEST(GAMESCREEN, HoldingTheJumpKeyJumpsOnceAndAnyReleaseReArms) {
    // The first press jumps and shows one trick caption worth 100, which is how a jump shows in
    // the score.
    RideWorld world(flatCourse());
    landBike(world);
    world.keyDown(KEY_UP);
    EXPECT_FALSE(world.bike().onGround());
    EXPECT_EQ(world.screen().currentScore(), 100) << "one trick caption";
    landBike(world);
    world.keyDown(KEY_UP);  // still held: no second jump
    EXPECT_TRUE(world.bike().onGround());
    // Code 65 is neither jump nor space, so this release checks that any key re-arms the jump, not
    // only up.
    world.keyUp(65);  // any key release re-arms
    world.keyDown(KEY_UP);
    EXPECT_FALSE(world.bike().onGround());
    EXPECT_EQ(world.screen().currentScore(), 200);
}

// A space press leaves speed at 0; only its release sets 22, and only on the ground.
TEST(GAMESCREEN, ReleasingSpaceSetsSpeed22) {
    RideWorld world(flatCourse());
    landBike(world);
    world.keyDown(KEY_SPACE);
    EXPECT_EQ(world.bike().currentSpeed(), 0) << "space going down does nothing";
    world.keyUp(KEY_SPACE);
    EXPECT_EQ(world.bike().currentSpeed(), 22);
}

TEST(GAMESCREEN, KeysAreIgnoredWhilePausedAndAfterFinishOrCrash) {
    enum class State { Paused, Finished, Crashed };
    for (State state : {State::Paused, State::Finished, State::Crashed}) {
        // Casting the enum labels each failure with 0, 1 or 2 for the state under test.
        SCOPED_TRACE(static_cast<int>(state));
        RideWorld world(flatCourse());
        landBike(world);
        // The jump leaves the key disarmed, so the release after the state change is the only
        // thing that could re-arm it.
        world.keyDown(KEY_UP);  // jump and disarm
        landBike(world);
        switch (state) {
            case State::Paused:
                world.screen().doPause();
                break;
            case State::Finished:
                world.screen().finish();
                break;
            case State::Crashed:
                world.screen().doDead();
                break;
        }
        world.keyUp(KEY_UP);  // would re-arm
        world.keyUp(KEY_SPACE);
        EXPECT_EQ(world.bike().currentSpeed(), 0);
        // The pause is lifted again so that the next press is refused only if the release was
        // dropped, not because the game is paused.
        if (state == State::Paused)
            world.screen().doPause();
        world.keyDown(KEY_UP);
        // A crashed rider is not checked for ground contact; only the score, still the first
        // jump's 100, must show that no second jump happened.
        EXPECT_TRUE(world.bike().onGround() || state == State::Crashed) << "no jump: not re-armed";
        EXPECT_EQ(world.screen().currentScore(), 100);
    }
}

TEST(GAMESCREEN, PauseFreezesTheRideAndTheCountdown) {
    RideWorld world(flatCourse());
    landBike(world);
    // finish() starts a 40-frame countdown that each step lowers by one, so after 5 steps 35
    // remain.
    world.screen().finish();
    world.step(5);
    EXPECT_EQ(world.screen().countdownLeft(), 35);
    world.screen().doPause();
    EXPECT_TRUE(world.screen().paused());
    double x = world.bike().wheelBack()->x();
    // While paused neither the countdown nor the back wheel moves; one step after unpausing takes
    // the countdown from 35 to 34.
    world.step(10);
    EXPECT_EQ(world.screen().countdownLeft(), 35);
    EXPECT_EQ(world.bike().wheelBack()->x(), x);
    world.screen().doPause();
    world.step();
    EXPECT_EQ(world.screen().countdownLeft(), 34);
}

TEST(GAMESCREEN, FinishingTheHighestLevelUnlocksTheNextAndEndsTheScreen) {
    struct Case {
        int level;
        int levelMax;
        int expectedMax;
    } cases[] = {{2, 2, 3}, {1, 2, 2}};
    for (const Case& c : cases) {
        RideWorld world(flatCourse(), c.level);
        world.main().levelMax = c.levelMax;
        landBike(world);
        world.screen().finish();
        world.step(40);
        EXPECT_FALSE(world.screen().destroyed()) << "40 frames of countdown";
        EXPECT_EQ(world.main().levelMax, c.levelMax);
        // The 41st step, one past the countdown, tears the screen down, detaching it and dropping
        // its rider.
        world.step();
        EXPECT_TRUE(world.screen().destroyed());
        EXPECT_EQ(world.main().levelMax, c.expectedMax);
        EXPECT_EQ(world.screen().bike(), nullptr);
        EXPECT_EQ(world.screen().parent(), nullptr);
    }
}

TEST(GAMESCREEN, MedalsMergeAndAreNeverLost) {
    // The collectable lies far ahead at x 3000 and is never reached in this test.
    RideWorld world(flatCourse().pickup("collectable", 3000, -200), 3);
    world.main().medalData[3] = {true, false, false};
    landBike(world);
    world.screen().doDead();
    world.step(41);  // restart: the no-crash medal is out of reach now
    EXPECT_EQ(world.screen().lives(), 2);
    // Scoring exactly the target wins the second slot; merging keeps the stored first slot true
    // though this run did not win it again.
    world.screen().getScore(world.screen().targetScore());
    world.screen().finish();
    world.step(41);
    ASSERT_TRUE(world.screen().destroyed());
    EXPECT_EQ(world.main().medalData[3], (Main::MedalTriple{true, true, false}));
}

TEST(GAMESCREEN, CrashDuringTheFinishCountdownBecomesADeath) {
    RideWorld world(flatCourse(), 0);
    landBike(world);
    world.screen().finish();
    world.step(10);
    world.screen().doDead();
    // The finish countdown is taken over as the crash countdown: 10 steps after finish it shows
    // 30, and 31 more steps end it with a restart, not an exit.
    EXPECT_EQ(world.screen().countdownLeft(), 30) << "the countdown is not rewound";
    world.step(31);
    EXPECT_FALSE(world.screen().destroyed());
    EXPECT_EQ(world.screen().lives(), 2);
    // A finish cut short by a crash unlocks nothing and adds no medal, and the restart leaves the
    // rider alive and racing again.
    EXPECT_EQ(world.main().levelMax, 0);
    EXPECT_EQ(world.main().medalData[0], (Main::MedalTriple{false, false, false}));
    EXPECT_TRUE(world.screen().racing());
    EXPECT_TRUE(world.bike().isAlive());
}

TEST(GAMESCREEN, SecondCrashIsIgnored) {
    RideWorld world(flatCourse());
    landBike(world);
    std::size_t before = world.screen().objects().size();
    // The first crash adds two objects; the second call must add nothing, so a crash already under
    // way is not started twice.
    world.screen().doDead();
    EXPECT_EQ(world.screen().objects().size(), before + 2) << "falling rider and crash picture";
    world.screen().doDead();
    EXPECT_EQ(world.screen().objects().size(), before + 2);
}

TEST(GAMESCREEN, LastLifeEndsInGameOver) {
    RideWorld world(flatCourse(), 0);
    // Level 0 gives 3 lives; each crash costs one, and the crash after the last one destroys the
    // screen, so the fourth attempt is the last.
    for (int attempt = 0; attempt < 4; ++attempt) {
        ASSERT_FALSE(world.screen().destroyed()) << attempt;
        landBike(world);
        world.screen().doDead();
        // 41 steps: the 40-frame countdown plus the step that acts on it.
        world.step(41);
    }
    EXPECT_TRUE(world.screen().destroyed()) << "3 lives: 4 attempts";
}

TEST(GAMESCREEN, RestartRestoresScoreAndTokensOfTheLastCheckpoint) {
    // The rider starts past the checkpoint at x -50, so it triggers in the first frame.
    RideWorld world(flatCourse().checkpoint(-50, 0).pickup("collectable", 3000, -300));
    // Score and a token taken before the first step are stored when the checkpoint triggers in
    // that step.
    world.screen().getScore(500);
    world.screen().getCollectable();
    world.step();
    EXPECT_EQ(world.screen().spawnX(), -50);
    world.screen().getScore(700);
    world.screen().getCollectable();
    // The token text reads collected/in level; with one collectable in the level, 2/1 shows the
    // second token counted after the checkpoint.
    EXPECT_EQ(world.screen().token_txt->text(), "2/1");
    world.screen().doDead();
    world.step(41);
    // The restart rolls score and tokens back to the checkpoint's 500 and 1, and puts the back
    // wheel on the checkpoint point itself.
    EXPECT_EQ(world.screen().currentScore(), 500);
    EXPECT_EQ(world.screen().score_txt->text(), "500");
    EXPECT_EQ(world.screen().tokens(), 1);
    EXPECT_EQ(world.screen().token_txt->text(), "1/1");
    EXPECT_EQ(world.bike().wheelBack()->x(), -50);
    EXPECT_EQ(world.bike().wheelBack()->y(), 0);
}

TEST(GAMESCREEN, ScorePieIsAWedgeOfOneStepPerPercentAndAFullCircleAtTarget) {
    RideWorld world(flatCourse(), 0);  // target 3800
    const rt::Graphics& pie = world.screen().rad_mc->graphics();
    EXPECT_EQ(countCommands<rt::gfx::LineTo>(pie), 0);
    // 3762 of 3800 is 99 percent, drawn as a wedge with one line per percent step, 99 in all.
    world.screen().getScore(3762);  // 99 percent: steps 0 to 98
    EXPECT_EQ(countCommands<rt::gfx::LineTo>(pie), 99);
    EXPECT_EQ(countCommands<rt::gfx::DrawCircle>(pie), 0);
    // 3762 + 38 = 3800 reaches the target: the wedge is dropped and a single circle drawn instead.
    world.screen().getScore(38);
    EXPECT_EQ(countCommands<rt::gfx::LineTo>(pie), 0);
    EXPECT_EQ(countCommands<rt::gfx::DrawCircle>(pie), 1);
    world.screen().getScore(5000);  // beyond the target: still the full circle
    EXPECT_EQ(countCommands<rt::gfx::DrawCircle>(pie), 1);
    // Past the target the pie stays one circle while the score text keeps counting: 3800 + 5000 =
    // 8800.
    EXPECT_EQ(world.screen().score_txt->text(), "8800");
}

TEST(GAMESCREEN, MinimapBarGrowsFromStartToFinish) {
    // Start x 0, finish x 1000: 0.27 pixels of bar per level pixel, capped at the finish.
    RideWorld world(
        LevelText().start(0, -20).ground({{-2000, 0}, {4000, 0}}).checkpoint(1000, 0, "finish"));
    // Returns the width of the first rectangle drawn in the minimap's player_mc bar; with none
    // drawn it records a failure and returns NaN, which also fails the comparison.
    auto barWidth = [&] {
        auto bar = std::dynamic_pointer_cast<rt::Sprite>(
            world.screen().miniMap->getChildByName("player_mc"));
        const auto& cmds = bar->graphics().commands();
        for (const auto& c : cmds) {
            if (auto* r = std::get_if<rt::gfx::DrawRect>(&c))
                return r->width;
        }
        ADD_FAILURE() << "no bar drawn";
        return std::nan("");
    };
    struct Case {
        double x;
        double width;
    } cases[] = {{0, 0}, {500, 135}, {1000, 270}, {1500, 270}, {-100, -27}};
    for (const Case& c : cases) {
        // y -9 is the resting height, so the one step leaves the wheel at x before the bar is
        // measured.
        world.bike().reset(c.x, -9);
        world.step();
        EXPECT_NEAR(barWidth(), c.width, 1e-9) << c.x;
    }
}

TEST(GAMESCREEN, CameraHoldsTheBackWheelUntilTheLevelEndReachesTheRightEdge) {
    // The ground ends at x 1000, so the level stops scrolling at gameArea x = 800 - 1000.
    RideWorld world(LevelText().start(0, -20).ground({{-2000, 0}, {1000, 0}}));
    struct Case {
        double x;
        double areaX;
    } cases[] = {{0, 200}, {400, -200}, {600, -200}};
    for (const Case& c : cases) {
        world.bike().reset(c.x, -300);
        world.step();
        EXPECT_EQ(world.screen().gameArea->x(), c.areaX) << c.x;
        // Vertically the wheel is held 240 down the screen: 240 - (-300) = 540.
        EXPECT_EQ(world.screen().gameArea->y(), 240 + 300);
    }
}

TEST(GAMESCREEN, BuildsLevelOneFromItsDocument) {
    RideWorld world(0);
    GAMESCREEN& screen = world.screen();
    // Level one has three grounds, two of them filled; the remaining counts and limits are those
    // its document holds.
    ASSERT_EQ(screen.collisionPoint().size(), 3u);
    int filled = 0;
    for (const groundEntry& g : screen.collisionPoint())
        filled += g.filled ? 1 : 0;
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(screen.railPoint().size(), 4u);
    EXPECT_EQ(screen.sprites().size(), 149u);
    EXPECT_EQ(screen.objects().size(), 89u);
    EXPECT_EQ(screen.token_txt->text(), "0/4");
    EXPECT_EQ(screen.tokensInLevel(), 4);
    EXPECT_EQ(screen.leftLimit(), -6060);
    EXPECT_EQ(screen.rightLimit(), 6478);
    EXPECT_EQ(screen.rightAreaLimit(), 7501);
    EXPECT_EQ(screen.spawnX(), -6060);
    EXPECT_EQ(screen.spawnPointY(), -250);
    EXPECT_EQ(screen.targetScore(), 3800);
    EXPECT_EQ(world.bike().wheelBack()->x(), -6060);

    // Stacking in gameArea: dangers, cars, scenery, the finish, pickups, speed zones, then the
    // rider's four parts.
    const auto& children = screen.gameArea->children();
    // 38 dangers, 3 cars, 149 scenery sprites, 1 finish, 42 pickups, 5 speed zones and 4 rider
    // parts, 242 children in that order.
    ASSERT_EQ(children.size(), 38u + 3 + 149 + 1 + 42 + 5 + 4);
    // Anything none of the casts matches counts as other, as the scenery from index 41 does.
    auto kindAt = [&](std::size_t i) -> std::string {
        const rt::DisplayObject* o = children[i].get();
        if (dynamic_cast<const danger*>(o))
            return "danger";
        if (dynamic_cast<const car*>(o))
            return "car";
        if (dynamic_cast<const checkPoint2*>(o))
            return "checkpoint";
        if (dynamic_cast<const speedChanger*>(o))
            return "speed";
        if (dynamic_cast<const gameObject*>(o))
            return "pickup";
        return "other";
    };
    EXPECT_EQ(kindAt(0), "danger");
    EXPECT_EQ(kindAt(37), "danger");
    EXPECT_EQ(kindAt(38), "car");
    EXPECT_EQ(kindAt(41), "other");
    // Index 190 = 38 + 3 + 149, the finish; 191 starts the pickups, 233 = 191 + 42 the speed
    // zones, and 238 = 233 + 5 the back wheel.
    EXPECT_EQ(kindAt(190), "checkpoint");
    EXPECT_EQ(kindAt(191), "pickup");
    EXPECT_EQ(kindAt(233), "speed");
    EXPECT_EQ(children[238].get(), world.bike().wheelBack().get());
    EXPECT_EQ(children.back().get(), world.bike().trick().get());
}

TEST(GAMESCREEN, NumbersOutsideWhatALevelMayHoldAreRefusedNamingTheElement) {
    // This world only supplies the owner passed to each screen built below.
    RideWorld world(flatCourse());
    LevelText level = flatCourse();
    // Adds an arrow with force 300, a speed zone with the default radius 51 and a danger at
    // rotation 0, so each attribute the cases corrupt is present in the written text.
    level.pickup("arrow", 100, -50, 0, 300).speed(200, 0, true).danger(300, 0);
    const std::string good = level.str();
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"<Start x=\"0\"", "<Start x=\"Infinity\"",
         "level 1, <Start> number 1: attribute \"x\" is \"Infinity\", not a number from -1000000 "
         "to 1000000"},
        {"<Point x=\"4000\" y=\"0\"", "<Point x=\"4000\" y=\"-Infinity\"",
         "level 1, <Point> number 2: attribute \"y\" is \"-Infinity\", not a number from "
         "-1000000 to 1000000"},
        {"<Point x=\"-2000\"", "<Point x=\"1e400\"",
         "level 1, <Point> number 1: attribute \"x\" is \"1e400\", not a number from -1000000 to "
         "1000000"},
        {"force=\"300\"", "force=\"1e308\"",
         "level 1, <Pickup> number 1: attribute \"force\" is \"1e308\", not a number from 0 to "
         "10000"},
        {"radius=\"51\"", "radius=\"-1\"",
         "level 1, <Speed> number 1: attribute \"radius\" is \"-1\", not a number from 0 to "
         "10000"},
        {"rotation=\"0\"/>", "rotation=\"NaN\"/>",
         "level 1, <Danger> number 1: attribute \"rotation\" is \"NaN\", not a number from -360 "
         "to 360"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        // Fails the test if the written text lacks the expected substring, instead of calling
        // replace with npos.
        ASSERT_NE(at, std::string::npos) << c.from << " in " << text;
        text.replace(at, std::string(c.from).size(), c.to);
        try {
            // Either parsing or building may throw; the message must name the level number given
            // to parse, the element and its 1-based count, the attribute, its raw text and the
            // allowed range.
            GAMESCREEN screen(&world.main(), LevelDocument::parse(1, text));
            ADD_FAILURE() << "built " << c.to;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(GAMESCREEN, EveryLevelBuildsAndRidesAFewSeconds) {
    // All 15 levels; releasing space every 10 frames pedals at 22 whenever the rider is on the
    // ground.
    for (int level = 0; level < 15; ++level) {
        SCOPED_TRACE(level);
        RideWorld world(level);
        for (int frame = 0; frame < 90; ++frame) {
            if (frame % 10 == 0)
                world.keyUp(KEY_SPACE);
            world.step();
        }
        // Passing the spawn x shows the rider moved forward rather than being stuck or reset.
        EXPECT_GT(world.bike().wheelBack()->x(), world.screen().spawnX());
    }
}

TEST(GAMESCREEN, RunsFromTheFrameEventAndTearsItselfDownSafelyAtTheEnd) {
    // Only the display list holds the screen, as in the game: the end of the countdown removes
    // it from the stage inside its own frame handler.
    RideWorld world(flatCourse());
    // These ticks go through the runtime's frame loop, not step(), so landing proves the frame
    // listener reaches the screen.
    world.frame(30);
    EXPECT_TRUE(world.bike().onGround()) << "frames reach the screen's step";
    world.screen().finish();
    // From here only the display list owns the screen, so its removal at the end of the countdown
    // frees it inside its own handler.
    std::weak_ptr<GAMESCREEN> screen = world.release();
    world.frame(40);
    ASSERT_FALSE(screen.expired());
    world.frame();
    EXPECT_TRUE(screen.expired());
    // Level 0 finished with levelMax 0 unlocks level 1 before the screen goes.
    EXPECT_EQ(world.main().levelMax, 1);
    // Further ticks after the screen is gone must not reach it.
    world.frame(3);
}

TEST(GAMESCREEN, TearDownFromOutsideWhenOnlyTheDisplayListHoldsTheScreen) {
    // As the pause screen's buttons do: the call that removes the screen from its parent drops
    // the last owner while the tear-down is still running.
    RideWorld world(flatCourse());
    world.step(3);
    GAMESCREEN* screen = &world.screen();
    std::weak_ptr<GAMESCREEN> weak = world.release();
    // Removing itself from the parent drops the last owner during destroy(), so the weak pointer
    // expires at once.
    screen->destroy();
    EXPECT_TRUE(weak.expired());
    // Keys and frames after the tear-down must reach no screen.
    world.keyDown(KEY_UP);  // the stage no longer calls into the screen
    world.frame(2);
}

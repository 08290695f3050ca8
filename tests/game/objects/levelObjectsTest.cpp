// Level objects in a small level: what each kind does to the rider and the play screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "game/app/GAMESCREEN.h"
#include "game/objects/arrow.h"
#include "game/objects/bikerDead.h"
#include "game/objects/car.h"
#include "game/objects/checkPoint2.h"
#include "game/objects/collectable.h"
#include "game/objects/crashScreen.h"
#include "game/objects/danger.h"
#include "game/objects/speedChanger.h"
#include "game/objects/star.h"
#include "game/objects/trickName.h"
#include "game/ride/biker.h"
#include "runtime/display/TextField.h"
#include "tests/game/ride/RideWorld.h"

namespace {

// Flat ground at y 0; the rider starts resting at x 0 (wheel centre y -9).
LevelText flatGround() {
    // The wheel centre at y -9 rests on ground at y 0, which runs from x -2000 to x 4000.
    LevelText level;
    level.start(0, -9).ground({{-2000, 0}, {4000, 0}});
    return level;
}

// The level objects of kind T, in update order.
template <class T>
std::vector<std::shared_ptr<T>> all(RideWorld& world) {
    // Keeps the screen's update order and skips every object that is not a T.
    std::vector<std::shared_ptr<T>> found;
    for (const auto& o : world.screen().objects()) {
        if (auto t = std::dynamic_pointer_cast<T>(o))
            found.push_back(t);
    }
    return found;
}

template <class T>
std::shared_ptr<T> first(RideWorld& world) {
    auto found = all<T>(world);
    // Throws so a test fails loudly rather than dereferencing a missing object.
    if (found.empty())
        throw std::logic_error("no object of the kind asked for");
    return found.front();
}

}  // namespace

// 600 starts on the first step and 600.05 does not; once started, a car moves 4 pixels per frame.
TEST(car, StartsOnlyOnceItsOriginIsAtStageXAtMost800) {
    // With the rider at x 0 the camera puts gameArea at x 200: level x 600 is stage x 800.
    for (double x : {600.0, 600.05}) {
        RideWorld world(flatGround().car("bird", x, -300, x + 400, -300));
        auto hazard = first<car>(world);
        world.step();
        bool started = x == 600;
        EXPECT_EQ(hazard->waiting(), !started) << x;
        EXPECT_EQ(hazard->x(), x);
        world.step();
        EXPECT_EQ(hazard->x(), started ? x + 4 : x);
    }
}

// A car travels 4 pixels per frame for framesLeft frames. For the path (30, 40), the length is 50,
// which allows 12 whole frames; it then moves 48 pixels along the path, to x 128.8 and y -261.6,
// whether its angle is 0 or 14.728.
TEST(car, MovesTruncatedPathFramesAndIgnoresItsAngle) {
    struct Case {
        double dx, dy, angle;
        int frames;
    } cases[] = {
        {0, 0, 0, 0}, {0, 100, 0, 0}, {30, 40, 0, 12}, {30, 40, 14.728, 12}, {-400, 0, 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " angle " << c.angle);
        RideWorld world(flatGround().car("clown", 100, -300, 100 + c.dx, -300 + c.dy, c.angle));
        auto hazard = first<car>(world);
        EXPECT_EQ(hazard->framesLeft(), c.frames);
        world.step(c.frames + 5);
        double moved = c.frames * 4.0;
        double len = std::hypot(c.dx, c.dy);
        // Zero-length paths leave the car at its origin.
        double ex = len == 0 ? 100 : 100 + c.dx / len * moved;
        double ey = len == 0 ? -300 : -300 + c.dy / len * moved;
        EXPECT_NEAR(hazard->x(), ex, 1e-9);
        EXPECT_NEAR(hazard->y(), ey, 1e-9);
    }
}

// Restart returns the car to waiting at its origin with a full 100 frames for its 400-pixel path.
TEST(car, RestartSendsItBackToWait) {
    RideWorld world(flatGround().car("roller", 300, -300, 700, -300));
    auto hazard = first<car>(world);
    world.step(10);
    EXPECT_FALSE(hazard->waiting());
    world.screen().restart();
    EXPECT_TRUE(hazard->waiting());
    EXPECT_EQ(hazard->x(), 300);
    EXPECT_EQ(hazard->framesLeft(), 100);
}

// The line triggers when the rider is at most 240 pixels above or below it: 240 triggers and 241
// does not.
TEST(checkPoint2, TriggersWithin240PixelsVerticallyOfThePassedLine) {
    // The rider rests at y -9 right of the line at x -50.
    struct Case {
        double y;
        bool triggers;
    } cases[] = {{-9 - 240, true}, {-9 - 241, false}, {-9 + 240, true}, {-9 + 241, false}};
    for (const Case& c : cases) {
        RideWorld world(flatGround().checkpoint(-50, c.y));
        auto line = first<checkPoint2>(world);
        world.step(3);
        EXPECT_EQ(!line->armed(), c.triggers) << c.y;
        // A triggered checkpoint moves the spawn point to its own x.
        EXPECT_EQ(world.screen().spawnX(), c.triggers ? -50 : 0);
        // A passed checkpoint shows its next frame.
        EXPECT_EQ(line->skin()->currentFrame(), c.triggers ? 2 : 1);
    }
}

// Passing the finish stops racing and sets the right limit to the finish x, while the spawn point
// stays at the earlier checkpoint.
TEST(checkPoint2, FinishEndsTheRaceWithoutMovingTheSpawnOrMarkingTheMinimap) {
    RideWorld world(flatGround().checkpoint(-100, -9).checkpoint(-50, -9, "finish"));
    // One minimap mark for the checkpoint, none for the finish.
    EXPECT_EQ(world.screen().sprites().size(), 1u);
    world.step();
    EXPECT_FALSE(world.screen().racing());
    EXPECT_EQ(world.screen().spawnX(), -100);
    EXPECT_EQ(world.screen().rightLimit(), -50);
}

// Each star gives 10 points, so two stars touched together score 20 and both hide.
TEST(star, TwoOverlappingStarsCountOnceEach) {
    RideWorld world(flatGround().pickup("star", 0, -9).pickup("star", 2, -9));
    world.step(3);
    EXPECT_EQ(world.screen().currentScore(), 20);
    for (const auto& s : all<star>(world))
        EXPECT_FALSE(s->visible());
}

// On restart, only pickups at or right of the spawn x show again. With the spawn at 500, the stars
// at -10 and 499 and the token at 499 stay hidden, while the star at 500 and the token at 900
// show.
TEST(star, RestartShowsStarsAndTokensAtOrAheadOfTheSpawnPoint) {
    RideWorld world(flatGround()
                        .pickup("star", -10, -500)
                        .pickup("star", 499, -500)
                        .pickup("star", 500, -500)
                        .pickup("collectable", 499, -500)
                        .pickup("collectable", 900, -500));
    std::vector<std::shared_ptr<gameObject>> objects;
    for (const auto& o : world.screen().objects()) {
        if (std::dynamic_pointer_cast<star>(o) || std::dynamic_pointer_cast<collectable>(o))
            objects.push_back(o);
    }
    ASSERT_EQ(objects.size(), 5u);
    // Built with the spawn at x 0: only the one behind it is hidden.
    EXPECT_FALSE(objects[0]->visible());
    EXPECT_TRUE(objects[1]->visible());
    world.screen().updateSpawnPoint(500, -9);
    for (const auto& o : objects)
        o->setVisible(false);  // as if all were taken
    world.screen().restart();
    const bool expected[] = {false, false, true, false, true};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(objects[i]->visible(), expected[i]) << i;
}

// The token text reads taken over total, and a token adds nothing to the score.
TEST(collectable, CountsATokenWithoutPoints) {
    RideWorld world(flatGround().pickup("collectable", 0, -9).pickup("collectable", 3000, -9));
    EXPECT_EQ(world.screen().token_txt->text(), "0/2");
    world.step(3);
    EXPECT_EQ(world.screen().tokens(), 1);
    EXPECT_EQ(world.screen().token_txt->text(), "1/2");
    EXPECT_EQ(world.screen().currentScore(), 0);
}

// The point (24, 24) lies about 33.9 from the centre and still kills, while (27, 0) lies only 27
// away and does not.
TEST(danger, EmptyCrashKillsInsideItsBoundingSquareNotOnlyTheCircle) {
    struct Case {
        double dx, dy, rotation;
        bool kills;
    } cases[] = {{24, 24, 0, true}, {27, 0, 0, false}, {0, -27, 0, false}, {27, 27, 45, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " rot " << c.rotation);
        RideWorld world(flatGround().danger(c.dx, -9 + c.dy, "emptycrash", c.rotation));
        world.step(4);
        EXPECT_EQ(!world.screen().riderAlive(), c.kills);
    }
}

// The distance must be strictly below the radius of 51; a slow changer sets the change speed to
// -0.5.
TEST(speedChanger, TriggersStrictlyInsideItsFullRadius) {
    for (double d : {50.9, 51.0}) {
        RideWorld world(flatGround().speed(d, -9, true));
        world.step(3);
        EXPECT_EQ(world.bike().currentChangeSpeed(), d < 51 ? -0.5 : 0) << d;
    }
}

// The loop waits for the first throw; the pad then rests 30 frames, reaches 0, and throws again on
// the next frame.
TEST(arrow, RestsThirtyFramesAfterAThrow) {
    // A pad without force throws the bike on the spot, so it keeps overlapping the pad.
    RideWorld world(flatGround().pickup("arrow", 0, -9, 0, 0));
    auto pad = first<arrow>(world);
    world.step();
    while (pad->restLeft() == 0)
        world.step();
    EXPECT_EQ(pad->restLeft(), 30);
    world.step(29);
    EXPECT_EQ(pad->restLeft(), 1);
    world.step();
    EXPECT_EQ(pad->restLeft(), 0);
    world.step();
    EXPECT_EQ(pad->restLeft(), 30) << "tests again in the 31st frame";
}

// Rotation 270 points straight up, and force 150 over 15 gives 10 pixels per frame.
TEST(arrow, ThrowsAlongItsRotationByForceOver15) {
    RideWorld world(flatGround().pickup("arrow", 0, -9, 270, 150));
    world.step(3);
    // Thrown straight up at 10 pixels per frame.
    EXPECT_FALSE(world.bike().onGround());
    double y = world.bike().wheelBack()->y();
    world.step();
    EXPECT_LT(world.bike().wheelBack()->y(), y - 5);
}

// Each caption adds 100 points when it is created; trick numbers 9 and 1 both give the back peg
// grab caption.
TEST(trickName, CaptionNamesAndItsHundredPointsAtCreation) {
    RideWorld world(flatGround());
    struct Case {
        int trick;
        const char* text;
    } cases[] = {{2, "Tail whip +100"},
                 {4, "Double candy bar +100"},
                 {8, "Back flip +100"},
                 {9, "Back peg grab +100"},
                 {1, "Back peg grab +100"}};
    int score = 0;
    for (const Case& c : cases) {
        auto caption = gameObject::make<trickName>(c.trick, &world.screen());
        score += 100;
        EXPECT_EQ(world.screen().currentScore(), score);
        auto txt = std::dynamic_pointer_cast<rt::TextField>(caption->skin()->getChildByName("txt"));
        ASSERT_NE(txt, nullptr);
        EXPECT_EQ(txt->text(), c.text);
    }
}

// The caption rises 2 pixels per frame for 40 frames while fully opaque, fades out within 40 more
// frames, and is detached from its parent and screen on the step after it is destroyed.
TEST(trickName, RisesStaysOpaqueFortyFramesThenFadesAndIsRemoved) {
    RideWorld world(flatGround());
    world.screen().addTrickText(3);
    auto caption = world.screen().objects().back();
    double y = caption->y();
    world.step(40);
    EXPECT_EQ(caption->alpha(), 1);
    EXPECT_EQ(caption->y(), y - 80);
    int frames = 0;
    while (!caption->isDestroy()) {
        world.step();
        ASSERT_LT(++frames, 40);
    }
    EXPECT_NEAR(caption->alpha(), 0, 1e-9);
    world.step();
    EXPECT_EQ(caption->parent(), nullptr);
    EXPECT_EQ(caption->gameScreen(), nullptr);
}

// The picture sits at x 400 with its skin at x -124.5, grows from scale 0 to 1 over 10 frames, is
// destroyed on its 31st update, and its pixels are disposed on the next step.
TEST(crashScreen, GrowsInTenFramesAndIsRemovedAfterItsThirtyFirstUpdate) {
    RideWorld world(flatGround());
    world.screen().doDead();
    auto picture = std::dynamic_pointer_cast<crashScreen>(world.screen().objects().back());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->x(), 400);
    EXPECT_EQ(picture->skin()->x(), -124.5);
    EXPECT_EQ(picture->skin()->scaleX(), 0);
    world.step(10);
    EXPECT_DOUBLE_EQ(picture->skin()->scaleX(), 1);
    world.step(20);
    EXPECT_FALSE(picture->isDestroy());
    world.step();
    EXPECT_TRUE(picture->isDestroy());
    auto pixels = picture->picture()->bitmapData();
    world.step();
    EXPECT_TRUE(pixels->disposed());
    EXPECT_EQ(picture->parent(), nullptr);
}

TEST(bikerDead, FallsForwardAndStaysThroughARestart) {
    RideWorld world(flatGround());
    world.step();
    world.screen().doDead();
    const auto& objects = world.screen().objects();
    // The falling rider is the second-to-last object added by doDead.
    auto fall = std::dynamic_pointer_cast<bikerDead>(objects[objects.size() - 2]);
    ASSERT_NE(fall, nullptr);
    double x = fall->x();
    world.step(41);
    EXPECT_TRUE(world.screen().racing()) << "restarted";
    // It moves 15 pixels per frame, and it is still in the object list after the restart.
    EXPECT_EQ(fall->x(), x + 15 * 41);
    EXPECT_NE(std::find(objects.begin(), objects.end(), fall), objects.end());
}

// What the planner aims for: the values it gives ride states.
#include "tools/autopilot/Goal.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A ride state in a level from x 0 to 10000 with a target score of 5000, 3 tokens, checkpoints at
// 1000 and 3000 and the rider spawning at the start; callers change fields from here.
RideState riding(double x, int score, int tokens) {
    RideState s;
    s.startX = 0;
    s.finishX = 10000;
    s.targetScore = 5000;
    s.tokensInLevel = 3;
    s.x = x;
    s.score = score;
    s.tokens = tokens;
    s.spawnX = 0;
    s.checkpoints = 2;
    s.checkpointX[0] = 1000;
    s.checkpointX[1] = 3000;
    return s;
}

// An empty value drops a state from planning. Under the medal goal that happens once some medal is
// out of reach: crossing the finish with a token missing or short of the target, any crash, or a
// token left behind.
TEST(Goal, MedalRideIsWorthFinishingOnlyWithEveryMedal) {
    const Goal goal(Goal::Kind::Medals);
    RideState crossed = riding(10010, 5000, 2);
    crossed.countingDown = true;
    EXPECT_FALSE(goal.value(crossed)) << "the finish with a token left";
    crossed.tokens = 3;
    crossed.score = 4900;
    EXPECT_FALSE(goal.value(crossed)) << "the finish short of the target";
    crossed.score = 5000;
    ASSERT_TRUE(goal.value(crossed));
    // countingDown alone is not enough; the goal is reached only once the screen has closed.
    EXPECT_FALSE(goal.reached(crossed)) << "reached once the screen has closed";
    crossed.closed = true;
    EXPECT_TRUE(goal.reached(crossed));

    RideState crashed = riding(500, 900, 1);
    crashed.crashes = 1;
    EXPECT_FALSE(goal.value(crashed));
    RideState lostToken = riding(500, 900, 1);
    lostToken.tokensBehind = 1;
    EXPECT_FALSE(goal.value(lostToken));
}

TEST(Goal, MedalRideTakesScoreAndTokensBeforeProgress) {
    const Goal goal(Goal::Kind::Medals);
    auto value = [&](const RideState& s) { return *goal.value(s); };
    // Before the target: a jump is worth more than riding on, a token more than jumps.
    EXPECT_GT(value(riding(300, 1100, 0)), value(riding(3000, 1000, 0)));
    // One token with 1000 points beats none with 2000.
    EXPECT_GT(value(riding(300, 1000, 1)), value(riding(300, 2000, 0)));
    // With the target: progress counts, and any scored state beats any unscored one.
    EXPECT_GT(value(riding(6000, 5000, 1)), value(riding(5000, 5000, 1)));
    // With the target score met, being further on counts, and 5000 with no tokens still beats 4900
    // with all three.
    EXPECT_GT(value(riding(300, 5000, 0)), value(riding(300, 4900, 3)));
    // Short of a medal the stretch before the finish is avoided.
    EXPECT_GT(value(riding(9100, 5000, 2)), value(riding(9900, 5000, 2)));
    EXPECT_GT(value(riding(9900, 5000, 3)), value(riding(8000, 5000, 3)));
}

// checkpointRide(2) wants one crash after passing the second checkpoint (spawnX 3000), a respawn
// there and a finish. spawnX set to NaN stands for a rider who has not yet passed a checkpoint.
TEST(Goal, CheckpointRideCrashesPastItsCheckpointAndFinishesFromThere) {
    const Goal goal = Goal::checkpointRide(2);
    RideState early = riding(500, 0, 0);
    early.spawnX = std::numeric_limits<double>::quiet_NaN();
    RideState earlyCrash = early;
    earlyCrash.crashes = 1;
    EXPECT_FALSE(goal.value(earlyCrash)) << "a crash before the checkpoint";

    RideState passed = riding(4000, 0, 0);
    passed.spawnX = 3000;
    EXPECT_GT(*goal.value(passed), *goal.value(early));
    RideState pastNext = passed;
    pastNext.spawnX = 6000;
    // Reaching a later spawn point (6000) with no crash yet means the crash can no longer bring
    // the rider back at 3000.
    EXPECT_FALSE(goal.value(pastNext)) << "past the next checkpoint with no crash";

    RideState down = passed;
    down.crashes = 1;
    down.alive = false;
    EXPECT_GT(*goal.value(down), *goal.value(passed));
    RideState downAtNext = pastNext;
    downAtNext.crashes = 1;
    downAtNext.alive = false;
    EXPECT_FALSE(goal.value(downAtNext)) << "a crash that brings the rider back elsewhere";

    RideState back = down;
    back.alive = true;
    back.respawnFrame = 900;
    back.respawnX = 3000;
    back.frame = 1000;
    back.x = 3500;
    // After the respawn at frame 900, riding on from 3000 to 3500 is worth more than lying down.
    EXPECT_GT(*goal.value(back), *goal.value(down));
    RideState on = back;
    on.x = 7000;
    on.spawnX = 6000;  // the next checkpoint passed after coming back
    EXPECT_GT(*goal.value(on), *goal.value(back));
    EXPECT_FALSE(goal.reached(on));
    RideState finished = on;
    finished.x = 10010;
    finished.countingDown = true;
    EXPECT_GT(*goal.value(finished), *goal.value(on));
    finished.closed = true;
    EXPECT_TRUE(goal.reached(finished));
    RideState again = on;
    again.crashes = 2;
    // Any crash after the one planned drops the state.
    EXPECT_FALSE(goal.value(again)) << "a second crash";
}

TEST(Goal, NamesAreChecked) {
    // Names are checked against the known kinds; an unknown one such as "fast" throws
    // invalid_argument.
    EXPECT_EQ(Goal::parse("crash"), Goal::Kind::Crash);
    EXPECT_THROW(Goal::parse("fast"), std::invalid_argument);
}

}  // namespace

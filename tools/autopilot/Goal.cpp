#include "tools/autopilot/Goal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double TOKEN = 3000;        // points a token is worth to the planner
constexpr double PER_PIXEL = 0.2;     // points a pixel of progress is worth
constexpr double FARM_ZONE = 0;       // pixels after the start where the score is collected
constexpr double FINISH_GUARD = 800;  // pixels before the finish kept clear until the ride is done
constexpr double GUARD_COST = 2;      // points per pixel into that stretch
constexpr double STAGE = 1e7;         // one stage of a goal over the previous
constexpr std::uint64_t CRASH_TAIL = 60;  // frames shown after a crash (the countdown is 40)

// Spawn points are checkpoint positions: the same x, give or take a rounding.
bool sameX(double a, double b) {
    return std::abs(a - b) < 0.5;
}

}  // namespace

Goal Goal::checkpointRide(int checkpoint) {
    Goal goal(Kind::Checkpoint);
    goal.checkpoint_ = checkpoint;
    return goal;
}

Goal::Kind Goal::parse(const std::string& name) {
    if (name == "medals")
        return Kind::Medals;
    if (name == "crash")
        return Kind::Crash;
    if (name == "checkpoint")
        return Kind::Checkpoint;
    throw std::invalid_argument("unknown goal '" + name + "' (medals, crash, checkpoint)");
}

std::optional<double> Goal::value(const RideState& s) const {
    if (s.failed)
        return std::nullopt;
    switch (kind_) {
        case Kind::Medals:
            return medals(s);
        case Kind::Crash:
            return crash(s);
        case Kind::Checkpoint:
            return checkpoint(s);
    }
    return std::nullopt;
}

// Score first, near the start: the rider collects the target score with jumps while keeping
// within the first stretch of the level (progress beyond it is counted against), then rides on
// at full speed for the tokens left and the finish, as the course is built to be ridden.
// Tokens count throughout, and so does coming near one. The finish ends the ride, so it is
// worth reaching only with the target score and every token, and then the sooner the better.
std::optional<double> Goal::medals(const RideState& s) const {
    if (s.crashes > 0 || s.tokensBehind > 0)
        return std::nullopt;
    const bool scored = s.score >= s.targetScore;
    const bool complete = scored && s.tokens == s.tokensInLevel;
    if (s.countingDown || s.closed) {
        if (!complete)
            return std::nullopt;
        return 3 * STAGE - static_cast<double>(s.frame);
    }
    const double length = std::max(1.0, s.finishX - s.startX);
    const double done = std::clamp(s.x - s.startX, 0.0, length);
    const double tokens = TOKEN * (s.tokens + 0.5 * s.tokenCloseness);
    const double guard = complete ? 0.0 : std::max(0.0, done - (length - FINISH_GUARD));
    if (scored)
        return STAGE + tokens + done - GUARD_COST * guard;
    const double zone = std::min(FARM_ZONE, length - FINISH_GUARD);
    const double credited = done <= zone ? done : 2 * zone - done;
    return s.score + tokens + PER_PIXEL * credited - GUARD_COST * guard;
}

std::optional<double> Goal::crash(const RideState& s) const {
    if (s.countingDown && s.alive)
        return std::nullopt;  // past the finish
    if (s.crashes > 0)
        return STAGE - static_cast<double>(s.frame);
    return s.x - s.startX;
}

// Ride on without a crash up to the checkpoint and past it, crash before the next one (a crash
// there brings the rider back to this checkpoint), then come back and finish with no other crash.
std::optional<double> Goal::checkpoint(const RideState& s) const {
    if (s.crashes > 1 || checkpoint_ > s.checkpoints)
        return std::nullopt;
    const double checkpointX = s.checkpointX[checkpoint_ - 1];
    const bool passed = !std::isnan(s.spawnX) && sameX(s.spawnX, checkpointX);
    if (s.crashes == 0) {
        if (s.countingDown || s.closed || (!std::isnan(s.spawnX) && s.spawnX > checkpointX + 0.5))
            return std::nullopt;  // finished, or passed the next checkpoint, with no crash
        return (passed ? STAGE : 0) + s.x - s.startX;
    }
    if (s.respawnFrame == 0)
        return passed ? std::optional<double>(2 * STAGE) : std::nullopt;  // down, coming back
    if (!sameX(s.respawnX, checkpointX) || ((s.countingDown || s.closed) && !s.alive))
        return std::nullopt;
    if (s.countingDown || s.closed)
        return 4 * STAGE - static_cast<double>(s.frame);
    return 3 * STAGE + s.x - s.respawnX;
}

bool Goal::reached(const RideState& s) const {
    switch (kind_) {
        case Kind::Medals:
            return s.closed && s.alive && s.crashes == 0 && s.score >= s.targetScore &&
                   s.tokens == s.tokensInLevel;
        case Kind::Crash:
            return s.crashes > 0;
        case Kind::Checkpoint:
            return checkpoint_ <= s.checkpoints && s.crashes == 1 && s.respawnFrame > 0 &&
                   sameX(s.respawnX, s.checkpointX[checkpoint_ - 1]) && s.closed && s.alive;
    }
    return false;
}

std::uint64_t Goal::tailFrames() const {
    return kind_ == Kind::Crash ? CRASH_TAIL : 0;
}

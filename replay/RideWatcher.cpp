/*
 * watch must come before the first afterFrame, which reads the screen it holds. Each afterFrame
 * counts an alive-to-dead change as a crash and copies frame, score and tokens until the screen is
 * destroyed.
 */
#include "replay/RideWatcher.h"

#include "game/app/GAMESCREEN.h"

void RideWatcher::watch(std::shared_ptr<GAMESCREEN> screen) {
    screen_ = std::move(screen);
    wasAlive_ = screen_->riderAlive();
    result_.targetScore = screen_->targetScore();
    result_.tokensInLevel = screen_->tokensInLevel();
}

void RideWatcher::afterFrame(std::uint64_t frame) {
    if (over_)
        return;
    const GAMESCREEN& s = *screen_;
    const bool alive = s.riderAlive();
    if (wasAlive_ && !alive)
        ++result_.crashes;
    wasAlive_ = alive;
    result_.frames = frame;
    result_.score = s.currentScore();
    result_.tokens = s.tokens();
    if (s.destroyed()) {
        over_ = true;
        // A screen that closes with the rider alive is the finish.
        result_.finished = alive;
    }
}

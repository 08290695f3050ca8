/*
 * Runs one level headlessly in this process and turns it into RideState snapshots. The constructor
 * builds the runtime, stage, level and frame loop, then reads the start, checkpoints, finish and
 * tokens once. play presses keys through send, which posts them to the main queue for the next
 * tick, and advances with stepFrame, which counts crashes and respawns and keeps each token's
 * closest approach in nearest_. state reads that together with the screen and bike.
 */
#include "tools/autopilot/GameProcess.h"

#include <algorithm>
#include <cmath>

#include "game/app/GAMESCREEN.h"
#include "game/app/LevelStart.h"
#include "game/objects/checkPoint2.h"
#include "game/objects/collectable.h"
#include "game/ride/RiderKeys.h"
#include "game/ride/biker.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/FrameLoop.h"
#include "tools/autopilot/TokenGap.h"

GameProcess::GameProcess(Settings settings) : settings_(std::move(settings)) {
    rt::RuntimeOptions options;
    options.headless = true;
    options.fps = settings_.fps;
    options.seed = settings_.seed;
    options.dataDir = settings_.dataDir;
    runtime_ = std::make_unique<rt::Runtime>(options);
    stage_ = std::make_shared<rt::Stage>();
    stage_->setFrameRate(settings_.fps);
    start_ = std::make_unique<LevelStart>(stage_, settings_.level);
    loop_ = std::make_unique<rt::FrameLoop>(*runtime_);
    const GAMESCREEN& screen = *start_->screen();
    // The start is the back wheel's x when the level opens; with no finish marker the finish stays
    // there too.
    startX_ = screen.bike()->wheelBack()->x();
    finishX_ = startX_;
    for (const auto& object : screen.objects()) {
        if (auto* mark = dynamic_cast<const checkPoint2*>(object.get())) {
            if (mark->isFinish())
                finishX_ = mark->x();
            else if (checkpoints_ < RideState::MAX_CHECKPOINTS)
                checkpointX_[checkpoints_++] = mark->x();
        }
        if (auto* token = dynamic_cast<const collectable*>(object.get()))
            tokens_.push_back(token);
    }
    // Every token starts at TOKEN_REACH, which state turns into a closeness of 0.
    nearest_.assign(tokens_.size(), TOKEN_REACH);
}

GameProcess::~GameProcess() {
    // Members are destroyed in reverse declaration order, which would end the frame loop before
    // the level; resetting start_ here ends the level first.
    start_.reset();
}

// Queues a key event for the next frame, as the headless backend delivers a replay's.
void GameProcess::send(std::uint32_t code, bool down, std::vector<KeyPress>* sent) {
    rt::Stage* stage = stage_.get();
    const std::uint32_t charCode = code == riderKeys::PEDAL ? riderKeys::PEDAL : 0;
    runtime_->mainQueue().post([stage, code, charCode, down] {
        if (down)
            stage->injectKeyDown(code, charCode);
        else
            stage->injectKeyUp(code, charCode);
    });
    // The key is recorded for frame_ + 1, the frame whose tick delivers the queued event.
    sent->push_back({frame_ + 1, code, down});
}

void GameProcess::stepFrame() {
    loop_->tick();
    ++frame_;
    const GAMESCREEN& screen = *start_->screen();
    const bool alive = screen.riderAlive();
    // A crash counts on the change from alive to dead, a respawn on the change back.
    if (wasAlive_ && !alive)
        ++crashes_;
    if (!wasAlive_ && alive) {
        respawnFrame_ = frame_;
        respawnX_ = screen.spawnX();
    }
    wasAlive_ = alive;
    if (!screen.destroyed())
        measureTokens();
}

void GameProcess::measureTokens() {
    const biker& bike = *start_->screen()->bike();
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        if (!tokens_[i]->visible())
            continue;
        // Only gaps of zero or more count, and nearest_ never rises, so each token keeps its best
        // approach.
        if (const double gap = tokenGap(*tokens_[i], bike); gap >= 0)
            nearest_[i] = std::min(nearest_[i], gap);
    }
}

RideState GameProcess::play(const Tactic& tactic, std::vector<KeyPress>* sent) {
    for (int i = 0; i < tactic.frames && !start_->screen()->destroyed(); ++i) {
        const biker* bike = start_->screen()->bike();
        const bool grounded = bike->onGround() || bike->grinding();
        // A release first: the jump key must be up before the next press counts.
        if (jumpKeyDown_) {
            send(riderKeys::JUMP, false, sent);
            jumpKeyDown_ = false;
        } else if (tactic.jumpFrom != Tactic::NO_JUMP && i >= tactic.jumpFrom &&
                   i + 1 < tactic.frames && grounded && bike->isAlive()) {
            if (bike->onGround() && bike->currentSpeed() < tactic.pedalBelow) {
                send(riderKeys::PEDAL, true, sent);
                send(riderKeys::PEDAL, false, sent);
            }
            send(riderKeys::JUMP, true, sent);
            jumpKeyDown_ = true;
        } else if (bike->onGround() && bike->isAlive() &&
                   bike->currentSpeed() < tactic.pedalBelow) {
            send(riderKeys::PEDAL, true, sent);
            send(riderKeys::PEDAL, false, sent);
        }
        stepFrame();
    }
    return state();
}

RideState GameProcess::state() const {
    const GAMESCREEN& screen = *start_->screen();
    RideState s;
    s.frame = frame_;
    s.startX = startX_;
    s.finishX = finishX_;
    s.targetScore = screen.targetScore();
    s.tokensInLevel = screen.tokensInLevel();
    s.checkpoints = checkpoints_;
    std::copy(std::begin(checkpointX_), std::end(checkpointX_), std::begin(s.checkpointX));
    s.score = screen.currentScore();
    s.tokens = screen.tokens();
    s.crashes = crashes_;
    s.lives = screen.lives();
    s.respawnFrame = respawnFrame_;
    s.respawnX = respawnX_;
    s.closed = screen.destroyed();
    s.alive = screen.riderAlive();
    for (std::size_t i = 0; i < tokens_.size() && !s.closed; ++i) {
        if (!tokens_[i]->visible())
            continue;
        // Each visible token adds 1 - gap/TOKEN_REACH: a best gap of 100 adds 0.75.
        s.tokenCloseness += 1 - nearest_[i] / TOKEN_REACH;
        const double ahead = tokens_[i]->x() - screen.bike()->wheelBack()->x();
        // A token more than TOKEN_BEHIND behind the back wheel is lost; any nearer one, even
        // slightly behind, can set nextTokenAhead: one 500 behind gives 500.
        if (ahead < -TOKEN_BEHIND)
            ++s.tokensBehind;
        else
            s.nextTokenAhead = std::min(s.nextTokenAhead, std::abs(ahead));
    }
    // A closed screen returns before the bike is read, so position and motion keep RideState's
    // defaults.
    if (s.closed)
        return s;
    s.spawnX = screen.spawnX();
    s.countingDown = screen.countingDown();
    const biker& bike = *screen.bike();
    s.x = bike.wheelBack()->x();
    s.y = bike.wheelBack()->y();
    s.speed = bike.currentSpeed();
    s.jumpPower = bike.currentJumpPower();
    s.grav = bike.currentGrav();
    s.onGround = bike.onGround();
    s.grinding = bike.grinding();
    return s;
}

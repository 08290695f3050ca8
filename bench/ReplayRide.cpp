/*
 * Plays a committed replay one frame at a time with no rendering. The constructor builds a
 * headless runtime using the replay's rate and seed in a scratch data directory. It then creates a
 * stage and a headless backend fed the replay's input, starts the replay's level, and has a
 * watcher follow its screen. step advances one frame and stops once the watcher reports the ride
 * over or the frame limit is reached.
 */
#include "bench/ReplayRide.h"

#include <cstdio>

#include "game/app/LevelStart.h"
#include "runtime/display/Stage.h"

namespace {

rt::RuntimeOptions optionsFor(const Replay& replay, const ScratchDataDir& dataDir) {
    rt::RuntimeOptions options;
    options.headless = true;
    options.fps = replay.fps;
    options.seed = replay.seed;
    options.dataDir = dataDir.path();
    return options;
}

}  // namespace

Replay loadMedalReplay(int level) {
    char name[32];
    // Level 5 gives "level05-medals.replay".
    std::snprintf(name, sizeof name, "level%02d-medals.replay", level);
    return Replay::load(std::filesystem::path(BMX_REPLAYS_DIR) / name);
}

ReplayRide::ReplayRide(const Replay& replay)
    : replay_(replay), runtime_(optionsFor(replay, dataDir_)), watcher_(replay.level) {
    stage_ = std::make_shared<rt::Stage>();
    stage_->setFrameRate(replay.fps);
    rt::HeadlessOptions headless;
    headless.frames = replay.frameLimit();
    headless.input = replay.events;
    backend_ = std::make_unique<rt::HeadlessBackend>(runtime_, *stage_, std::move(headless));
    start_ = std::make_unique<LevelStart>(stage_, replay.level);
    watcher_.watch(start_->screen());
}

ReplayRide::~ReplayRide() {
    start_.reset();
    backend_.reset();
}

bool ReplayRide::step() {
    if (over_)
        return false;
    // Pre-incrementing numbers the first frame played as 1.
    backend_->stepFrame(++frame_);
    watcher_.afterFrame(frame_);
    // Once over_ is set, every later call returns false without stepping.
    over_ = watcher_.over() || frame_ >= replay_.frameLimit();
    return !over_;
}

// A committed replay played frame by frame the way the replay player plays it (a runtime of its
// own with the replay's rate and seed, the game started straight in the replay's level, the
// replay's input delivered by the headless backend), for benchmarks that time each frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "replay/Replay.h"
#include "replay/RideWatcher.h"
#include "replay/ScratchDataDir.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/core/Runtime.h"

class LevelStart;

namespace rt {
class Stage;
}

// The committed replay ridden here: "levelNN-medals.replay" of the given level.
Replay loadMedalReplay(int level);

class ReplayRide {
  public:
    explicit ReplayRide(const Replay& replay);
    ~ReplayRide();
    ReplayRide(const ReplayRide&) = delete;
    ReplayRide& operator=(const ReplayRide&) = delete;

    // Plays the next frame (input, tick; no picture). False once the ride is over: the play
    // screen closed or the replay's frame limit was reached.
    bool step();

    rt::Stage& stage() { return *stage_; }
    std::uint64_t frame() const { return frame_; }
    // The result line so far, as the replay player prints it.
    std::string resultLine() const { return watcher_.result().line(); }

  private:
    const Replay& replay_;
    ScratchDataDir dataDir_;
    rt::Runtime runtime_;
    RideWatcher watcher_;
    std::shared_ptr<rt::Stage> stage_;
    std::unique_ptr<rt::HeadlessBackend> backend_;
    std::unique_ptr<LevelStart> start_;
    std::uint64_t frame_ = 0;
    bool over_ = false;
};

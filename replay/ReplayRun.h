#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "replay/Replay.h"
#include "replay/RideResult.h"
#include "runtime/backend/headless/ScreenshotRequest.h"

class GAMESCREEN;

// Plays one replay through the game in this process: a fresh runtime with the replay's frame
// rate and seed, the game started straight in the replay's level, the events delivered by the
// headless backend at the start of their frames. The run ends when the play screen closes
// (result or game over) or at the replay's frame limit.
class ReplayRun {
  public:
    // Called after every frame with the frame number and the play screen (read only).
    using Observer = std::function<void(std::uint64_t, const GAMESCREEN&)>;

    explicit ReplayRun(const Replay& replay) : replay_(replay) {}

    void setObserver(Observer observer) { observer_ = std::move(observer); }
    // Observers may end the run early (tools that score partial rides).
    void setStopWhen(std::function<bool(std::uint64_t, const GAMESCREEN&)> stop) {
        stop_ = std::move(stop);
    }

    // Pictures of the given frames, written as they are rendered (none after the ride ends).
    void setScreenshots(std::vector<rt::ScreenshotRequest> shots) { shots_ = std::move(shots); }

    RideResult play();

  private:
    const Replay& replay_;
    Observer observer_;
    std::function<bool(std::uint64_t, const GAMESCREEN&)> stop_;
    std::vector<rt::ScreenshotRequest> shots_;
};

// bmx --replay FILE: plays the file (writing the screenshots asked for) and prints its result
// line to out. Returns the exit code: 0 when the replay ran (finished or not), 2 for a malformed
// replay (message on err, naming the line), 1 when the game failed to run or a picture could not
// be written.
int playReplayFile(const std::string& path, std::ostream& out, std::ostream& err,
                   std::vector<rt::ScreenshotRequest> shots = {});

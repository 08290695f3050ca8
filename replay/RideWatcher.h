#pragma once

#include <cstdint>
#include <memory>

#include "replay/RideResult.h"

class GAMESCREEN;

// Follows one play screen frame by frame and tells how the ride went: it counts the crashes
// (the rider going from alive to dead) and sees the screen close, with the rider alive (the
// finish) or not (game over). It keeps the screen alive to read its last state.
class RideWatcher {
  public:
    explicit RideWatcher(int level) { result_.level = level; }

    void watch(std::shared_ptr<GAMESCREEN> screen);
    // Reads the screen after the given frame.
    void afterFrame(std::uint64_t frame);

    bool over() const { return over_; }
    const GAMESCREEN& screen() const { return *screen_; }
    RideResult result() const { return result_; }

  private:
    std::shared_ptr<GAMESCREEN> screen_;
    RideResult result_;
    bool wasAlive_ = true;
    bool over_ = false;
};

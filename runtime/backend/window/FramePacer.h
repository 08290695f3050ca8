#pragma once

#include <chrono>

namespace rt {

// Real-time frame pacing: wait() returns at the next frame boundary of a fixed rate. Deadlines
// follow a fixed grid, so the rate holds on average; after a long stall (a dragged window, a
// debugger) the grid restarts instead of running a burst of catch-up frames.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // Throws std::invalid_argument unless fps is from 1 to 1000.
    explicit FramePacer(double fps);
    void wait();

  private:
    Clock::duration period_;
    Clock::time_point next_;
};

}  // namespace rt

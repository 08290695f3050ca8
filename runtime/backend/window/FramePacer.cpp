#include "runtime/backend/window/FramePacer.h"

#include <stdexcept>
#include <string>
#include <thread>

namespace rt {

namespace {

// Converting the period of a NaN or infinite rate to clock ticks is undefined; the command line
// and replays keep the rate in this range.
double checkedRate(double fps) {
    if (!(fps >= 1 && fps <= 1000))
        throw std::invalid_argument("frame rate " + std::to_string(fps) + " is not from 1 to 1000");
    return fps;
}

}  // namespace

FramePacer::FramePacer(double fps)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / checkedRate(fps)))),
      next_(Clock::now() + period_) {}

void FramePacer::wait() {
    const auto now = Clock::now();
    if (now > next_ + 4 * period_) {
        next_ = now + period_;
        return;
    }
    std::this_thread::sleep_until(next_);
    next_ += period_;
}

}  // namespace rt

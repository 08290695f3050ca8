#include "runtime/backend/window/FramePacer.h"

#include <thread>

namespace rt {

FramePacer::FramePacer(double fps)
    : period_(
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))),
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

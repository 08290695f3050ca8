#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace rt {

// Work posted by any thread, run on the main thread at the next frame tick in posting order.
class MainThreadQueue {
  public:
    void post(std::function<void()> task);
    // Runs every task posted before the call; tasks posted while draining wait for the next one.
    // A task that throws is reported on standard error and the tasks after it still run.
    void drain();
    bool empty() const;

  private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace rt

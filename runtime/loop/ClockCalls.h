#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace rt {

class Runtime;

// Work the main thread runs when the runtime's clock reaches a time: the delayed calls and
// animations of the device platform. Calls run in the frame loop after the timers, in order of
// due time and, for equal times, of scheduling, so a headless run's 60-second delay takes
// 60 x fps frames and no wall time. Per-frame calls run once in every tick after the due calls.
// A call scheduled while calls run waits for the next tick. An error escaping a call is reported
// and the next call runs. Main thread only.
class ClockCalls {
  public:
    using Id = std::uint64_t;

    explicit ClockCalls(Runtime& runtime) : runtime_(runtime) {}
    ClockCalls(const ClockCalls&) = delete;
    ClockCalls& operator=(const ClockCalls&) = delete;

    // The calls of the runtime.
    static ClockCalls& of(Runtime& runtime);

    // Runs `call` in the first tick whose clock is at least `delayMs` past the current clock.
    Id after(double delayMs, std::function<void()> call);
    // Runs `call` in every tick until cancelled.
    Id everyFrame(std::function<void()> call);
    // Forgets a call that has not run (or a per-frame call); unknown ids are ignored.
    void cancel(Id id);
    bool pending(Id id) const;

    // The frame loop's step: runs the due calls, then the per-frame calls.
    void runDue();

  private:
    Runtime& runtime_;
    // Keyed by (due time, id): due order, then scheduling order.
    std::map<std::pair<double, Id>, std::function<void()>> delayed_;
    std::map<Id, double> dueOf_;
    std::map<Id, std::function<void()>> perFrame_;
    Id nextId_ = 1;
};

}  // namespace rt

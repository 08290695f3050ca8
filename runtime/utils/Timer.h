#pragma once

#include <cstdint>

#include "runtime/core/LiveRegistry.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {

class Runtime;

// Sends TimerEvent::TIMER every `delay` milliseconds of the runtime clock, `repeatCount` times
// (0: forever), then TIMER_COMPLETE. Events are delivered at frame ticks: a due timer fires once
// in the tick where the clock has reached its time (in headless runs a 5000 ms timer at 30 fps
// fires in frame 150 after its start), and a timer that fell behind does not fire twice in one
// tick. A timer runs in the runtime that was current when it started; when that runtime ends it
// fires no more.
class Timer : public EventDispatcher {
  public:
    // Errors: a negative or non-finite delay throws RangeError.
    explicit Timer(double delay, int repeatCount = 0);
    ~Timer() override;

    double delay() const { return delay_; }
    void setDelay(double ms);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n);
    int currentCount() const { return currentCount_; }
    bool running() const { return running_; }

    // Starts counting from the current clock; does nothing while running.
    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();

    // The frame loop's step: fires every running timer of the runtime whose time has come on its
    // clock, in start order.
    static void deliverDue(Runtime& runtime);

  private:
    void fireIfDue(double clockMs);

    double delay_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    double dueMs_ = 0.0;
    LiveRegistry<Timer>::Handle entry_;
};

}  // namespace rt

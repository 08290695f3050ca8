/*
 * Keeps each started timer in a per-runtime registry of running timers, and deliverDue, called
 * once per frame, passes the runtime clock to fireIfDue on each one. start records the due time as
 * the clock plus the delay and registers the timer; stop clears the running flag and resets the
 * registry handle. fireIfDue counts the tick and moves the due time forward. A timer that has
 * finished stops before TIMER is dispatched, and TIMER_COMPLETE follows it.
 */
#include "runtime/utils/Timer.h"

#include <cmath>

#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/DispatchReportingErrors.h"
#include "runtime/events/TimerEvent.h"

namespace rt {

namespace {

// The running timers of a runtime, in start order.
struct RunningTimers {
    LiveRegistry<Timer> timers;
};

// Clock values are sums of 1000/fps; allow for rounding when comparing with a due time.
constexpr double kTimerEpsilonMs = 1e-6;

void checkDelay(double ms) {
    if (!std::isfinite(ms) || ms < 0) {
        throw RangeError("Error #2066: The Timer delay specified is out of range.", 2066);
    }
}

}  // namespace

Timer::Timer(double delay, int repeatCount) : delay_(delay), repeatCount_(repeatCount) {
    checkDelay(delay);
}

Timer::~Timer() = default;

void Timer::setDelay(double ms) {
    checkDelay(ms);
    delay_ = ms;
    // Changing the delay while running restarts the wait from the current clock, not from the last
    // tick.
    if (running_)
        dueMs_ = Runtime::current().clockMs() + delay_;
}

void Timer::setRepeatCount(int n) {
    repeatCount_ = n;
    // Lowering the count to or below what has already fired stops the timer at once, and no
    // TIMER_COMPLETE is sent from here.
    if (running_ && repeatCount_ > 0 && currentCount_ >= repeatCount_)
        stop();
}

void Timer::start() {
    if (running_)
        return;
    Runtime& runtime = Runtime::current();
    running_ = true;
    dueMs_ = runtime.clockMs() + delay_;
    entry_ = runtime.state<RunningTimers>().timers.add(this);
}

void Timer::stop() {
    if (!running_)
        return;
    running_ = false;
    entry_.reset();
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::fireIfDue(double clockMs) {
    if (!running_ || clockMs + kTimerEpsilonMs < dueMs_)
        return;
    // Holds a strong reference while listeners run, when the timer is owned by a shared_ptr, so a
    // listener that drops the last owner does not destroy it mid-call.
    auto keepAlive = weak_from_this().lock();
    ++currentCount_;
    dueMs_ += delay_;
    // A timer that fell behind resynchronises to the clock instead of catching up. With delay 100,
    // due 200 and clock 450, dueMs_ becomes 300; that is still not past 450, so it becomes 550.
    if (dueMs_ <= clockMs)
        dueMs_ = clockMs + delay_;
    bool complete = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    // Stopping before dispatch means running() is already false inside the last TIMER listener,
    // and a listener may start the timer again.
    if (complete)
        stop();
    TimerEvent tick(TimerEvent::TIMER);
    dispatchReportingErrors(*this, tick);
    if (complete) {
        TimerEvent done(TimerEvent::TIMER_COMPLETE);
        dispatchReportingErrors(*this, done);
    }
}

void Timer::deliverDue(Runtime& runtime) {
    const double clockMs = runtime.clockMs();
    runtime.state<RunningTimers>().timers.forEach([clockMs](Timer& t) { t.fireIfDue(clockMs); });
}

}  // namespace rt

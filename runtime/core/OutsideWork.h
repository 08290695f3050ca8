#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace rt {

class MainThreadQueue;

// Work that runs off the main thread (an HTTP request, a platform thread) and hands its outcome
// to the main thread. A headless run steps frames far faster than real time, so it calls settle()
// before each tick: the tick waits until that work has finished, and the outcome arrives at the
// same frame on every machine and at any load. Work still running when the real wait runs out
// (a server that does not answer) is given up: it holds no frame back any more, its late outcome
// is dropped, and its time-out runs when its deadline comes on the runtime's clock, so that too
// happens at a fixed frame. A window run never settles; outcomes then arrive when they come.
//
// begin() and settle() are for the main thread; beginUnbounded(), finish() and drop() for any
// thread.
class OutsideWork {
  public:
    using Id = std::uint64_t;

    // `clockMs` reads the runtime's clock (main thread).
    OutsideWork(MainThreadQueue& queue, std::function<double()> clockMs);
    OutsideWork(const OutsideWork&) = delete;
    OutsideWork& operator=(const OutsideWork&) = delete;

    // Registers work started now that may run for `timeoutMs` on the runtime's clock. If it is
    // given up and that time passes, `timedOut` is posted to the main-thread queue.
    Id begin(double timeoutMs, std::function<void()> timedOut);
    // Registers work with no time-out, such as a platform thread that has been woken and runs
    // until it pauses again. Given up, it simply ends.
    Id beginUnbounded();
    // Posts the work's outcome to the main-thread queue and ends the work. An outcome of work
    // given up or dropped is discarded; returns whether it was posted.
    bool finish(Id id, std::function<void()> outcome);
    // Ends work nobody wants any more (cancelled); nothing of it is posted.
    void drop(Id id);

    // Headless, before the tick whose clock will read `nextClockMs`: waits until every piece of
    // work has finished, at most `patience` of real time, then gives up what is still running.
    // The time-outs of given-up work whose deadline is at or before `nextClockMs` are posted,
    // earliest deadline first, so the tick delivers them.
    void settle(double nextClockMs, std::chrono::milliseconds patience);

    // Work not yet finished, given up or dropped.
    std::size_t running() const;

  private:
    struct Work {
        double deadlineMs;
        std::function<void()> timedOut;
        bool givenUp = false;
    };

    MainThreadQueue& queue_;
    std::function<double()> clockMs_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::map<Id, Work> work_;
    std::size_t running_ = 0;
    Id nextId_ = 1;
};

}  // namespace rt

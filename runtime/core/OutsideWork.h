#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace rt {

class MainThreadQueue;

// Work that runs off the main thread and hands its outcome to the main thread: a platform thread
// that computes, or a wait on a peer (an HTTP request). A headless run steps frames far faster
// than real time, so it calls settle() before each tick and the tick waits until that work has
// finished or paused: the outcome arrives at the same frame on every machine and at any load.
//
// Real time decides nothing, with one exception the run asks for. Work that computes is waited
// for however long the machine takes. A wait on a peer counts the run's patience (real time)
// from the last byte the peer sent, or from its start while none came; a peer silent for that
// long is given up, and one line on standard error names the request, the frame and the
// patience. Given-up work holds no frame back any more, its late outcome is dropped, and its
// time-out runs when its deadline comes on the runtime's clock, so that too happens at a fixed
// frame. The patience is long by default: a live peer, even on a starved machine, sends something
// well within it. A window run never settles; outcomes then arrive when they come.
//
// beginWait() and settle() are for the main thread; beginComputing(), heard(), finish() and
// drop() for any thread.
class OutsideWork {
  public:
    using Id = std::uint64_t;
    using Report = std::function<void(const std::string&)>;

    // `clockMs` reads the runtime's clock (main thread).
    OutsideWork(MainThreadQueue& queue, std::function<double()> clockMs);
    OutsideWork(const OutsideWork&) = delete;
    OutsideWork& operator=(const OutsideWork&) = delete;

    // Registers a wait on a peer, named `what` (the request), started now, that may run for
    // `timeoutMs` on the runtime's clock. If it is given up and that time passes, `timedOut` is
    // posted to the main-thread queue.
    Id beginWait(std::string what, double timeoutMs, std::function<void()> timedOut);
    // Registers work that computes, such as a platform thread that has been woken and runs until
    // it pauses again. It is never given up.
    Id beginComputing();
    // The peer of a wait sent something now: its patience counts from here.
    void heard(Id id);
    // Posts the work's outcome to the main-thread queue and ends the work. An outcome of work
    // given up or dropped is discarded; returns whether it was posted.
    bool finish(Id id, std::function<void()> outcome);
    // Ends work nobody wants any more (cancelled); nothing of it is posted.
    void drop(Id id);

    // Headless, before tick `nextFrame`, whose clock will read `nextClockMs`: waits until every
    // piece of work has finished, giving up each wait whose peer stays silent for `patience`.
    // The time-outs of given-up work whose deadline is at or before `nextClockMs` are posted,
    // earliest deadline first, so the tick delivers them.
    void settle(std::uint64_t nextFrame, double nextClockMs, std::chrono::milliseconds patience);

    // Where the give-up lines go (standard error unless set).
    void setReport(Report report);

    // Said by a run that settles before each tick (headless). Work then has no limit of real time
    // of its own: only the patience gives a silent peer up. Read by any thread.
    void markSettled() { settled_ = true; }
    bool settled() const { return settled_; }

    // Work not yet finished, given up or dropped.
    std::size_t running() const;

  private:
    using RealClock = std::chrono::steady_clock;

    struct Work {
        std::string what;  // empty for work that computes
        double deadlineMs;
        std::function<void()> timedOut;
        RealClock::time_point lastHeard;
        bool waitsOnPeer = false;
        bool givenUp = false;
    };

    Id add(Work work);

    MainThreadQueue& queue_;
    std::function<double()> clockMs_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::map<Id, Work> work_;
    std::size_t running_ = 0;
    Id nextId_ = 1;
    Report report_;
    std::atomic<bool> settled_{false};
};

}  // namespace rt

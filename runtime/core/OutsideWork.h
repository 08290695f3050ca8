#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class MainThreadQueue;

// Work that runs off the main thread and hands its outcome to the main thread: a platform thread
// that computes, or a wait on a peer (an HTTP request). A headless run steps frames far faster
// than real time, so it calls settle() before each tick and the tick waits until that work has
// finished or paused: the outcome arrives at the same frame on every machine and at any load.
//
// What the work hands over reaches the main thread in an order the run's input decides, not in
// the order the threads happened to get there. While a run settles, each outcome, and whatever
// else the work holds (hold(): a task for the main thread, a line for a log), is kept with its
// work and released at the settling point: work begun on the main thread in the order it was
// begun, and work begun by other work right after the work that began it.
//
// Real time decides nothing, with one exception the run asks for. Work that computes is waited
// for however long the machine takes. A wait on a peer counts real time only while its reader
// looks at the peer: the reader says so after each look (looked()), and the time since its last
// look counts at most as two look intervals, so a stall of the process itself (a stopped process,
// a starved reader thread, a slow main thread) counts for almost nothing. The count starts at the
// reader's first look, once the request is on its way. A peer that sent nothing for the run's
// patience, or whose reply is still not whole after twice the patience (one that drips), is given
// up, and one line on standard error names the request, the frame and the reason. Given-up work
// holds no frame back any more, its late outcome is dropped, and its time-out runs when its
// deadline comes on the runtime's clock, so that too happens at a fixed frame. A window run never
// settles: outcomes and held work then reach the main thread when they come.
//
// beginWait(), settle() and releaseHeld() are for the main thread; the rest for any thread.
class OutsideWork {
  public:
    using Id = std::uint64_t;
    using Report = std::function<void(const std::string&)>;
    using RealClock = std::chrono::steady_clock;

    // How often a reader looks at its peer while it waits on it.
    static constexpr std::chrono::milliseconds lookEvery{50};
    // A wait is given up when its reply is not whole after this many patiences.
    static constexpr int wholeWaitInPatiences = 2;

    // `clockMs` reads the runtime's clock (main thread); `realNow` the real clock, which a test
    // may set.
    OutsideWork(MainThreadQueue& queue, std::function<double()> clockMs,
                std::function<RealClock::time_point()> realNow = RealClock::now);
    OutsideWork(const OutsideWork&) = delete;
    OutsideWork& operator=(const OutsideWork&) = delete;

    // Registers a wait on a peer, named `what` (the request), that may run for `timeoutMs` on the
    // runtime's clock. If it is given up and that time passes, `timedOut` is posted to the
    // main-thread queue.
    Id beginWait(std::string what, double timeoutMs, std::function<void()> timedOut);
    // Registers work that computes, such as a platform thread that has been woken and runs until
    // it pauses again. It is never given up. Work that begins it (`parent`, 0 for none) releases
    // what it holds right before it.
    Id beginComputing(Id parent = 0);
    // The reader of a wait looked at its peer now and took everything it had sent.
    void looked(Id id);
    // The peer of a wait sent something now: its silence counts from here.
    void heard(Id id);
    // Hands the work's outcome to the main-thread queue (at the settling point while the run
    // settles) and ends the work. An outcome of work given up or dropped is discarded; returns
    // whether it was taken.
    bool finish(Id id, std::function<void()> outcome);
    // While the run settles: keeps `release` with running work, to be run on the main thread at
    // the settling point; returns false (the caller does it now) otherwise.
    bool hold(Id id, std::function<void()> release);
    // Ends work nobody wants any more (cancelled); nothing of it is posted.
    void drop(Id id);

    // Headless, before tick `nextFrame`, whose clock will read `nextClockMs`: waits until every
    // piece of work has finished, giving up each wait whose peer runs out of `patience`, then
    // releases what the work holds. The time-outs of given-up work whose deadline is at or before
    // `nextClockMs` are posted after it, earliest deadline first, so the tick delivers them.
    void settle(std::uint64_t nextFrame, double nextClockMs, std::chrono::milliseconds patience);
    // Releases what the work holds now, in its order (settle() does it; so does a platform that
    // ends its threads, whose held lines must not outlive it).
    void releaseHeld();

    // Where the give-up lines go (standard error unless set).
    void setReport(Report report);

    // Said by a run that settles before each tick (headless). Work then has no limit of real time
    // of its own: only the patience gives a peer up. Read by any thread.
    void markSettled() { settled_ = true; }
    bool settled() const { return settled_; }

    // Work not yet finished, given up or dropped.
    std::size_t running() const;

  private:
    // Where work's releases fall: begun on the main thread, {n}; begun by other work, that
    // work's order followed by its count of work begun.
    using Order = std::vector<std::uint64_t>;

    struct Work {
        std::string what;  // empty for work that computes
        double deadlineMs = 0;
        std::function<void()> timedOut;
        Order order;
        std::uint64_t begun = 0;  // work begun by this one
        bool waitsOnPeer = false;
        bool givenUp = false;
        // The real time the wait has counted, from its reader's looks.
        std::optional<RealClock::time_point> lastLook;
        RealClock::duration silent{};
        RealClock::duration waited{};
        bool heardSinceLook = false;
    };

    Id add(Work work, Id parent);
    // Locked: why the wait has run out of patience, or nothing.
    std::optional<std::string> spent(const Work& work) const;

    MainThreadQueue& queue_;
    std::function<double()> clockMs_;
    std::function<RealClock::time_point()> realNow_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::map<Id, Work> work_;
    std::map<Order, std::vector<std::function<void()>>> held_;
    std::size_t running_ = 0;
    Id nextId_ = 1;
    std::uint64_t begunOnMain_ = 0;
    Report report_;
    std::atomic<bool> settled_{false};
    // While settle() waits: the patience it counts, so a look that spends it wakes it.
    std::optional<RealClock::duration> patience_;
};

}  // namespace rt

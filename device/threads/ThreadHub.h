#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace rt {
class ClockCalls;
class MainThreadQueue;
class OutsideWork;
class Runtime;
}  // namespace rt

namespace dev {

class DeviceCore;
class LogFile;

// The background threads of one device and their hand-offs to the main thread.
//
// A device thread counts as the runtime's outside work (work that computes, never given up) while
// it runs and stops counting while it pauses (sleepFor) or waits for the main thread
// (performOnMainAndWait); a request it makes counts as a wait on its peer (runBounded). The
// headless loop settles outside work before each tick, so whatever a thread posts between being
// woken and its next pause is delivered by the next tick, on every machine and at any load; what
// it posts and the lines it logs are held with its work meanwhile and released at the settling
// point in an order the run decides, so two threads awake at once cannot swap them. Pauses end on
// the runtime's clock: a call in the frame loop wakes the thread when its time has come.
//
// Quitting (the device ending with its runtime) wakes every pausing or waiting thread, makes
// sleepFor answer false and performOnMainAndWait return without the work, and joins the threads;
// the device log names each thread that quitting stopped ("thread NAME stopped by quitting").
class ThreadHub {
  public:
    // Main thread; `owner` is the device whose threads these are.
    ThreadHub(rt::Runtime& runtime, LogFile& log, DeviceCore& owner);
    ~ThreadHub();
    ThreadHub(const ThreadHub&) = delete;
    ThreadHub& operator=(const ThreadHub&) = delete;

    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Any thread.
    void detach(std::string name, std::function<void()> body);
    void performOnMain(std::function<void()> work);
    void performOnMainAndWait(std::function<void()> work);
    // Appends a line to the device log (held with the thread's work on one of its threads).
    void log(std::string line);
    bool quitting() const;

    // On one of this hub's threads; throws std::logic_error on any other.
    bool sleepFor(double seconds);

    // How work bounded on the runtime's clock ended.
    enum class Bounded { Done, TimedOut, Quitting };
    // What bounded work sees of its bound.
    struct Bound {
        // Starts answering true when the time has passed or the device quits.
        std::function<bool()> stopped;
        // The peer sent something now (its silence counts from here).
        std::function<void()> heard;
        // The work looked at its peer now and took all it had sent (see rt::OutsideWork).
        std::function<void()> looked;
        // A window run: the work should also end after about its time in real time. A headless
        // run counts it on the runtime's clock only.
        bool realTimeLimits = true;
    };
    // On one of this hub's threads: runs `work` on this thread as a wait on a peer (`what`, the
    // request) that may last `seconds` on the runtime's clock, in place of the thread's own
    // count, so a headless run waits for it as for a request of the runtime. When that time
    // passes first (the deadline of a wait given up, at a fixed frame), or the device quits,
    // `stopped` starts answering true and `work` should return soon; its outcome is then ignored.
    // Throws std::logic_error on any other thread.
    Bounded runBounded(double seconds, const std::string& what,
                       const std::function<void(const Bound& bound)>& work);

    // Main thread: wakes every thread, joins them all, and refuses work from then on.
    void quit();

    // Threads started and not yet joined (a thread is joined at the tick after its body ends).
    std::size_t threadCount() const;

    // The hub whose thread this is, or null.
    static ThreadHub* ofThisThread();
    DeviceCore& owner() const { return owner_; }

  private:
    // Log lines held with one piece of outside work until it is released: packed one after
    // another, each as its length and its bytes, as a server's text may hold any byte and a
    // thread may log millions of short lines.
    struct HeldLines {
        std::mutex mutex;
        std::uint64_t work = 0;
        bool released = false;
        std::string packed;
    };

    struct Thread {
        std::string name;
        std::thread thread;
        // The outside work this thread counts as while it runs; 0 while it pauses or waits.
        std::uint64_t work = 0;
        // The wait on a peer it runs meanwhile (runBounded), or 0.
        std::uint64_t boundWork = 0;
        // The log lines held with its current work, or null.
        std::shared_ptr<HeldLines> heldLines;
        bool awake = false;
        bool ended = false;  // its body has returned
    };

    Thread* thisThread() const;
    // Locked: the outside work that holds what this hub's calling thread hands over, or 0.
    std::uint64_t holderOfThisThread() const;
    void run(Thread& self, const std::function<void()>& body);
    // Ends the thread's outside work and posts `next` for the main thread (locked).
    void pause(Thread& self, const std::function<void()>& next);
    // Main thread: the thread counts as running again (locked).
    void resume(Thread& self);
    // Main thread: joins a thread whose body has ended and forgets it.
    void reap(Thread& ended);
    // Main thread: writes the held lines to the log.
    void writeHeld(HeldLines& held);

    const std::thread::id mainThread_;
    rt::MainThreadQueue& queue_;
    rt::OutsideWork& outside_;
    rt::ClockCalls& calls_;
    LogFile& log_;
    DeviceCore& owner_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool quitting_ = false;
    bool closed_ = false;  // the runtime is going: nothing more reaches its queue
    std::list<Thread> threads_;
};

}  // namespace dev

#include "device/threads/ThreadHub.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "device/core/LogFile.h"
#include "runtime/core/Runtime.h"
#include "runtime/loop/ClockCalls.h"

namespace dev {

namespace {

thread_local ThreadHub* hubOfThread = nullptr;
thread_local void* recordOfThread = nullptr;

}  // namespace

// The tasks this hub posts to the main thread and to the clock capture `this`: they only run in
// the runtime's ticks, and the hub (the device) goes only when its runtime goes.

ThreadHub::ThreadHub(rt::Runtime& runtime, LogFile& log, DeviceCore& owner)
    : mainThread_(std::this_thread::get_id()),
      queue_(runtime.mainQueue()),
      outside_(runtime.outsideWork()),
      calls_(rt::ClockCalls::of(runtime)),
      log_(log),
      owner_(owner) {}

ThreadHub::~ThreadHub() {
    quit();
}

ThreadHub* ThreadHub::ofThisThread() {
    return hubOfThread;
}

bool ThreadHub::quitting() const {
    std::lock_guard lock(mutex_);
    return quitting_;
}

ThreadHub::Thread* ThreadHub::thisThread() const {
    return hubOfThread == this ? static_cast<Thread*>(recordOfThread) : nullptr;
}

std::uint64_t ThreadHub::holderOfThisThread() const {
    const Thread* self = thisThread();
    if (!self)
        return 0;
    return self->work != 0 ? self->work : self->boundWork;
}

void ThreadHub::detach(std::string name, std::function<void()> body) {
    {
        std::lock_guard lock(mutex_);
        if (!quitting_) {
            // Counted from now, so the tick after a thread's start waits for its first pause;
            // begun by the starting thread's work, it hands its outcomes over right after that
            // work.
            const std::uint64_t parent = holderOfThisThread();
            Thread& self = threads_.emplace_back();
            self.name = std::move(name);
            self.work = outside_.beginComputing(parent);
            self.awake = true;
            self.thread = std::thread([this, &self, body = std::move(body)] { run(self, body); });
            return;
        }
    }
    // Among the calling thread's other lines, in their order.
    log("thread " + name + " not started: the device is quitting");
}

void ThreadHub::run(Thread& self, const std::function<void()>& body) {
    hubOfThread = this;
    recordOfThread = &self;
    try {
        body();
    } catch (const std::exception& e) {
        log("thread " + self.name + " ended by an error: " + e.what());
    } catch (...) {
        log("thread " + self.name + " ended by an unknown error");
    }
    std::lock_guard lock(mutex_);
    self.ended = true;
    // The main thread joins it at the next tick, so a long run keeps no finished thread's stack.
    pause(self, [this, ended = &self] { reap(*ended); });
    hubOfThread = nullptr;
    recordOfThread = nullptr;
}

void ThreadHub::reap(Thread& ended) {
    std::thread finished;
    {
        std::lock_guard lock(mutex_);
        const auto it = std::find_if(threads_.begin(), threads_.end(),
                                     [&](const Thread& t) { return &t == &ended; });
        if (it == threads_.end())
            return;
        finished = std::move(it->thread);
        threads_.erase(it);
    }
    // Its body has returned: the thread only leaves run() now.
    if (finished.joinable())
        finished.join();
}

std::size_t ThreadHub::threadCount() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void ThreadHub::pause(Thread& self, const std::function<void()>& next) {
    self.awake = false;
    const auto id = std::exchange(self.work, 0);
    // Posted as the work ends, so the settle that sees the thread pause finds `next` queued.
    if (id != 0 && outside_.finish(id, next))
        return;
    // Given up by a settle that ran out of patience: the work no longer holds a tick back.
    if (!closed_)
        queue_.post(next);
}

void ThreadHub::resume(Thread& self) {
    self.work = outside_.beginComputing();
    self.awake = true;
    changed_.notify_all();
}

void ThreadHub::performOnMain(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (closed_)
        return;
    if (!outside_.hold(holderOfThisThread(), [&queue = queue_, work] { queue.post(work); }))
        queue_.post(std::move(work));
}

void ThreadHub::log(std::string line) {
    {
        std::lock_guard lock(mutex_);
        Thread* self = thisThread();
        const std::uint64_t holder = holderOfThisThread();
        auto append = [&line](HeldLines& held) {
            const auto length = static_cast<std::uint32_t>(line.size());
            held.packed.append(reinterpret_cast<const char*>(&length), sizeof length);
            held.packed += line;
        };
        if (self && self->heldLines) {
            std::lock_guard heldLock(self->heldLines->mutex);
            if (!self->heldLines->released && self->heldLines->work == holder) {
                append(*self->heldLines);
                return;
            }
        }
        auto held = std::make_shared<HeldLines>();
        held->work = holder;
        append(*held);
        if (self && outside_.hold(holder, [this, held] { writeHeld(*held); })) {
            self->heldLines = std::move(held);
            return;
        }
    }
    log_.write(line);
}

void ThreadHub::writeHeld(HeldLines& held) {
    std::string packed;
    {
        std::lock_guard lock(held.mutex);
        held.released = true;
        packed.swap(held.packed);
    }
    for (std::size_t at = 0; at + sizeof(std::uint32_t) <= packed.size();) {
        std::uint32_t length = 0;
        std::memcpy(&length, packed.data() + at, sizeof length);
        at += sizeof length;
        log_.write(std::string_view(packed).substr(at, length));
        at += length;
    }
}

void ThreadHub::performOnMainAndWait(std::function<void()> work) {
    if (isMainThread()) {
        work();
        return;
    }
    struct Handoff {
        bool done = false;
        bool abandoned = false;
    };
    auto handoff = std::make_shared<Handoff>();
    std::unique_lock lock(mutex_);
    if (quitting_)
        return;
    Thread* self = thisThread();
    auto task = [this, handoff, self, work = std::move(work)] {
        {
            std::lock_guard locked(mutex_);
            if (handoff->abandoned)
                return;
        }
        // Released even when the work throws (the queue reports the error).
        struct Release {
            ThreadHub& hub;
            Handoff& handoff;
            Thread* self;
            ~Release() {
                std::lock_guard locked(hub.mutex_);
                handoff.done = true;
                if (self)
                    hub.resume(*self);
                hub.changed_.notify_all();
            }
        } release{*this, *handoff, self};
        work();
    };
    if (self)
        pause(*self, task);
    else
        queue_.post(std::move(task));
    changed_.wait(lock, [&] { return handoff->done || quitting_; });
    if (!handoff->done)
        handoff->abandoned = true;
}

bool ThreadHub::sleepFor(double seconds) {
    std::unique_lock lock(mutex_);
    Thread* self = thisThread();
    if (!self)
        throw std::logic_error("sleepFor is for device threads");
    if (quitting_)
        return false;
    const double delayMs = seconds > 0 ? seconds * 1000.0 : 0.0;
    // The main thread sets the wake time by its own clock as the pause begins.
    pause(*self, [this, self, delayMs] {
        std::lock_guard locked(mutex_);
        if (quitting_)
            return;
        calls_.after(delayMs, [this, self] {
            std::lock_guard wakeLock(mutex_);
            if (!quitting_)
                resume(*self);
        });
    });
    changed_.wait(lock, [&] { return self->awake || quitting_; });
    return !quitting_;
}

ThreadHub::Bounded ThreadHub::runBounded(double seconds, const std::string& what,
                                         const std::function<void(const Bound& bound)>& work) {
    struct State {
        std::atomic<bool> stop{false};
        bool registered = false;
        bool timedOut = false;
        std::uint64_t work = 0;
    };
    auto bound = std::make_shared<State>();
    std::unique_lock lock(mutex_);
    Thread* self = thisThread();
    if (!self)
        throw std::logic_error("runBounded is for device threads");
    if (quitting_)
        return Bounded::Quitting;
    const double timeoutMs = seconds > 0 ? seconds * 1000.0 : 0.0;
    // The main thread registers the work by its own clock; its time-out wakes the thread.
    pause(*self, [this, self, bound, timeoutMs, what] {
        std::lock_guard locked(mutex_);
        if (quitting_)
            return;
        bound->work = outside_.beginWait(what, timeoutMs, [this, self, bound] {
            std::lock_guard timeoutLock(mutex_);
            if (quitting_ || self->awake)
                return;
            bound->timedOut = true;
            bound->stop = true;
            resume(*self);
        });
        bound->registered = true;
        changed_.notify_all();
    });
    changed_.wait(lock, [&] { return bound->registered || quitting_; });
    if (quitting_)
        return Bounded::Quitting;
    // Set on the main thread before `registered`, read here after it.
    const std::uint64_t waitId = bound->work;
    self->boundWork = waitId;
    lock.unlock();
    Bound seen;
    seen.stopped = [this, &bound] { return bound->stop.load() || quitting(); };
    seen.heard = [this, waitId] { outside_.heard(waitId); };
    seen.looked = [this, waitId] { outside_.looked(waitId); };
    seen.realTimeLimits = !outside_.settled();
    work(seen);
    lock.lock();
    self->boundWork = 0;
    if (!bound->timedOut && !quitting_) {
        // Handed over as outside work ends, so the thread counts as running from the tick that
        // takes the outcome; given up, the time-out wakes it at its deadline instead.
        const bool posted = outside_.finish(bound->work, [this, self, bound] {
            std::lock_guard locked(mutex_);
            if (!quitting_ && !self->awake && !bound->timedOut)
                resume(*self);
        });
        (void)posted;
    }
    changed_.wait(lock, [&] { return self->awake || quitting_; });
    if (quitting_)
        return Bounded::Quitting;
    return bound->timedOut ? Bounded::TimedOut : Bounded::Done;
}

void ThreadHub::quit() {
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        quitting_ = true;
        changed_.notify_all();
        // Said while the threads are still where quitting found them (pausing, waiting or in a
        // request), so the log tells a thread that finished from one cut short.
        for (const Thread& t : threads_) {
            if (!t.ended)
                log_.write("thread " + t.name + " stopped by quitting");
        }
    }
    // No thread starts once quitting, so one pass joins them all.
    std::vector<std::thread*> running;
    {
        std::lock_guard lock(mutex_);
        for (Thread& t : threads_) {
            if (t.thread.joinable())
                running.push_back(&t.thread);
        }
    }
    for (std::thread* t : running)
        t->join();
    // What the threads still hold goes out while the log is here to take it.
    outside_.releaseHeld();
    std::lock_guard lock(mutex_);
    closed_ = true;
}

}  // namespace dev

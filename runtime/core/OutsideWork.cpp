/*
 * Keeps every piece of off-thread work in work_ under one mutex, keyed by id, each with an order
 * key that decides where its held releases fall. Readers call looked() and heard(); settle() turns
 * those counts into give-ups through spent(). finish() and hold() send outcomes straight to the
 * MainThreadQueue, or into held_ while the run is settled. settle() blocks on finished_ until
 * running_ reaches zero, then calls releaseHeld() and posts the due time-outs.
 */
#include "runtime/core/OutsideWork.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <sstream>
#include <utility>

#include "runtime/core/MainThreadQueue.h"

namespace rt {

namespace {

// Formats a duration as decimal seconds for the give-up lines; a patience of 2000 ms prints as "2
// s".
std::string seconds(std::chrono::duration<double> d) {
    std::ostringstream text;
    text << d.count() << " s";
    return text.str();
}

}  // namespace

OutsideWork::OutsideWork(MainThreadQueue& queue, std::function<double()> clockMs,
                         std::function<RealClock::time_point()> realNow)
    : queue_(queue),
      clockMs_(std::move(clockMs)),
      realNow_(std::move(realNow)),
      report_([](const std::string& line) { std::cerr << line << std::endl; }) {}

OutsideWork::Id OutsideWork::add(Work work, Id parent) {
    std::lock_guard lock(mutex_);
    // Child work takes its parent's order plus the parent's running count. A parent {3} gives
    // {3,0}, then {3,1}, which compare after {3} and before {4}. A zero or unknown parent gets a
    // fresh main-thread order.
    if (auto it = work_.find(parent); parent != 0 && it != work_.end()) {
        work.order = it->second.order;
        work.order.push_back(it->second.begun++);
    } else {
        work.order = {begunOnMain_++};
    }
    const Id id = nextId_++;
    work_.emplace(id, std::move(work));
    ++running_;
    return id;
}

OutsideWork::Id OutsideWork::beginWait(std::string what, double timeoutMs,
                                       std::function<void()> timedOut) {
    Work work;
    work.what = std::move(what);
    // A deadline on the runtime's clock, which settle() compares with nextClockMs. Computing work
    // uses infinity, so it is never due.
    work.deadlineMs = clockMs_() + timeoutMs;
    work.timedOut = std::move(timedOut);
    work.waitsOnPeer = true;
    return add(std::move(work), 0);
}

OutsideWork::Id OutsideWork::beginComputing(Id parent) {
    Work work;
    work.deadlineMs = std::numeric_limits<double>::infinity();
    return add(std::move(work), parent);
}

void OutsideWork::looked(Id id) {
    std::lock_guard lock(mutex_);
    auto it = work_.find(id);
    // Only live waits count; computing work and given-up waits ignore looks.
    if (it == work_.end() || !it->second.waitsOnPeer || it->second.givenUp)
        return;
    Work& work = it->second;
    const auto now = realNow_();
    // The first look only sets lastLook. Later looks add the capped step: a look 300 ms after the
    // last adds 100 ms to waited, and also to silent unless heard() ran since.
    if (work.lastLook) {
        // A late look means the reader did not run, not that the peer kept silent.
        const auto step = std::min<RealClock::duration>(now - *work.lastLook, 2 * lookEvery);
        work.waited += step;
        work.silent = work.heardSinceLook ? RealClock::duration{} : work.silent + step;
    }
    work.lastLook = now;
    work.heardSinceLook = false;
    // patience_ is set only while settle() waits, so only then does a spent wait wake it.
    if (patience_ && spent(work))
        finished_.notify_all();
}

void OutsideWork::heard(Id id) {
    std::lock_guard lock(mutex_);
    if (auto it = work_.find(id); it != work_.end()) {
        it->second.silent = {};
        it->second.heardSinceLook = true;
    }
}

std::optional<std::string> OutsideWork::spent(const Work& work) const {
    // With a 10 s patience, 10 s of silence, or 20 s of waiting in all however often the peer
    // sends, gives the wait up.
    if (work.silent >= *patience_)
        return "the peer sent nothing for " + seconds(*patience_) + " (the run's patience)";
    if (work.waited >= wholeWaitInPatiences * *patience_)
        return "the reply was not whole after " + seconds(wholeWaitInPatiences * *patience_) +
               " (twice the run's patience)";
    return std::nullopt;
}

bool OutsideWork::finish(Id id, std::function<void()> outcome) {
    std::lock_guard lock(mutex_);
    auto it = work_.find(id);
    if (it == work_.end() || it->second.givenUp)
        return false;
    // While settled, the outcome is posted only when releaseHeld() reaches the work's order.
    if (settled_) {
        held_[it->second.order].push_back(
            [this, outcome = std::move(outcome)] { queue_.post(outcome); });
    } else {
        queue_.post(std::move(outcome));
    }
    // After erasing, any later finish, hold or drop on this id does nothing.
    work_.erase(it);
    --running_;
    finished_.notify_all();
    return true;
}

bool OutsideWork::hold(Id id, std::function<void()> release) {
    std::lock_guard lock(mutex_);
    auto it = work_.find(id);
    if (!settled_ || it == work_.end() || it->second.givenUp)
        return false;
    held_[it->second.order].push_back(std::move(release));
    return true;
}

void OutsideWork::drop(Id id) {
    std::lock_guard lock(mutex_);
    auto it = work_.find(id);
    if (it == work_.end())
        return;
    // settle() already took a given-up wait off running_, so only live work is counted down here.
    if (!it->second.givenUp)
        --running_;
    work_.erase(it);
    finished_.notify_all();
}

void OutsideWork::setReport(Report report) {
    std::lock_guard lock(mutex_);
    report_ = std::move(report);
}

void OutsideWork::settle(std::uint64_t nextFrame, double nextClockMs,
                         std::chrono::milliseconds patience) {
    {
        std::unique_lock lock(mutex_);
        patience_ = patience;
        // Woken by each piece of work that ends and by each look that spends a wait's patience.
        for (;;) {
            // Given-up waits leave running_ so the loop can end while their peer stays silent;
            // their entries stay in work_ for their time-outs.
            for (auto& [id, work] : work_) {
                if (!work.waitsOnPeer || work.givenUp)
                    continue;
                const auto why = spent(work);
                if (!why)
                    continue;
                work.givenUp = true;
                --running_;
                report_("outside work: gave up " + work.what + " before frame " +
                        std::to_string(nextFrame) + ": " + *why);
            }
            if (running_ == 0)
                break;
            finished_.wait(lock);
        }
        // Cleared so that looks after settling no longer wake anything.
        patience_.reset();
    }
    // releaseHeld() takes mutex_ itself, so it must run after the lock above is released.
    releaseHeld();
    std::lock_guard lock(mutex_);
    std::vector<std::pair<double, Id>> due;
    for (const auto& [id, work] : work_) {
        // Within rounding: a start frame's clock plus a time-out lands on a later frame's clock.
        if (work.givenUp && work.deadlineMs <= nextClockMs + 1e-6)
            due.emplace_back(work.deadlineMs, id);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [deadline, id] : due) {
        auto it = work_.find(id);
        // The entry is erased right after posting, so each time-out is posted once.
        queue_.post(std::move(it->second.timedOut));
        work_.erase(it);
    }
}

void OutsideWork::releaseHeld() {
    std::map<Order, std::vector<std::function<void()>>> held;
    {
        std::lock_guard lock(mutex_);
        // Run outside the lock, so a release that reaches back into this object cannot deadlock;
        // anything held meanwhile waits for the next release.
        held.swap(held_);
    }
    // The map iterates orders lexicographically: main-thread work in the order it began, each
    // child's releases right after its parent's.
    for (auto& [order, releases] : held) {
        for (auto& release : releases)
            release();
    }
}

std::size_t OutsideWork::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace rt

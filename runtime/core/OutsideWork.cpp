#include "runtime/core/OutsideWork.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "runtime/core/MainThreadQueue.h"

namespace rt {

OutsideWork::OutsideWork(MainThreadQueue& queue, std::function<double()> clockMs)
    : queue_(queue),
      clockMs_(std::move(clockMs)),
      report_([](const std::string& line) { std::cerr << line << std::endl; }) {}

OutsideWork::Id OutsideWork::add(Work work) {
    std::lock_guard lock(mutex_);
    const Id id = nextId_++;
    work_.emplace(id, std::move(work));
    ++running_;
    return id;
}

OutsideWork::Id OutsideWork::beginWait(std::string what, double timeoutMs,
                                       std::function<void()> timedOut) {
    Work work{std::move(what), clockMs_() + timeoutMs, std::move(timedOut), RealClock::now()};
    work.waitsOnPeer = true;
    return add(std::move(work));
}

OutsideWork::Id OutsideWork::beginComputing() {
    return add(Work{{}, std::numeric_limits<double>::infinity(), {}, RealClock::now()});
}

void OutsideWork::heard(Id id) {
    std::lock_guard lock(mutex_);
    if (auto it = work_.find(id); it != work_.end())
        it->second.lastHeard = RealClock::now();
}

bool OutsideWork::finish(Id id, std::function<void()> outcome) {
    std::lock_guard lock(mutex_);
    auto it = work_.find(id);
    if (it == work_.end() || it->second.givenUp)
        return false;
    // Posted before the work ends, so a settle() that sees it ended finds the outcome queued.
    queue_.post(std::move(outcome));
    work_.erase(it);
    --running_;
    finished_.notify_all();
    return true;
}

void OutsideWork::drop(Id id) {
    std::lock_guard lock(mutex_);
    auto it = work_.find(id);
    if (it == work_.end())
        return;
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
    std::unique_lock lock(mutex_);
    while (running_ > 0) {
        // Only a silent peer is given up; a peer that spoke, and work that computes, are waited
        // for again until the next moment one of the silent ones could run out of patience.
        const auto now = RealClock::now();
        auto nextGiveUp = RealClock::time_point::max();
        for (auto& [id, work] : work_) {
            if (!work.waitsOnPeer || work.givenUp)
                continue;
            const auto giveUpAt = work.lastHeard + patience;
            if (giveUpAt > now) {
                nextGiveUp = std::min(nextGiveUp, giveUpAt);
                continue;
            }
            work.givenUp = true;
            --running_;
            std::ostringstream line;
            line << "outside work: gave up " << work.what << " before frame " << nextFrame
                 << ": the peer sent nothing for "
                 << std::chrono::duration<double>(patience).count() << " s (the run's patience)";
            report_(line.str());
        }
        if (running_ == 0)
            break;
        if (nextGiveUp == RealClock::time_point::max())
            finished_.wait(lock);
        else
            finished_.wait_until(lock, nextGiveUp);
    }
    std::vector<std::pair<double, Id>> due;
    for (const auto& [id, work] : work_) {
        if (work.givenUp && work.deadlineMs <= nextClockMs)
            due.emplace_back(work.deadlineMs, id);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [deadline, id] : due) {
        auto it = work_.find(id);
        queue_.post(std::move(it->second.timedOut));
        work_.erase(it);
    }
}

std::size_t OutsideWork::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace rt

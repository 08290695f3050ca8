#include "runtime/core/OutsideWork.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "runtime/core/MainThreadQueue.h"

namespace rt {

OutsideWork::OutsideWork(MainThreadQueue& queue, std::function<double()> clockMs)
    : queue_(queue), clockMs_(std::move(clockMs)) {}

OutsideWork::Id OutsideWork::begin(double timeoutMs, std::function<void()> timedOut) {
    const double deadline = clockMs_() + timeoutMs;
    std::lock_guard lock(mutex_);
    const Id id = nextId_++;
    work_.emplace(id, Work{deadline, std::move(timedOut)});
    ++running_;
    return id;
}

OutsideWork::Id OutsideWork::beginUnbounded() {
    std::lock_guard lock(mutex_);
    const Id id = nextId_++;
    work_.emplace(id, Work{std::numeric_limits<double>::infinity(), {}});
    ++running_;
    return id;
}

bool OutsideWork::finish(Id id, std::function<void()> outcome) {
    std::lock_guard lock(mutex_);
    auto it = work_.find(id);
    if (it == work_.end())
        return false;
    if (it->second.givenUp) {
        // Work without a time-out has nothing left to wait for once it ends.
        if (it->second.deadlineMs == std::numeric_limits<double>::infinity())
            work_.erase(it);
        return false;
    }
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

void OutsideWork::settle(double nextClockMs, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    if (!finished_.wait_for(lock, patience, [this] { return running_ == 0; })) {
        for (auto& [id, work] : work_)
            work.givenUp = true;
        running_ = 0;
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

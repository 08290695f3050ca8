/*
 * Collects tasks from any thread under one mutex, and drain() runs them in posting order.
 */
#include "runtime/core/MainThreadQueue.h"

#include <utility>

#include "runtime/core/UncaughtErrors.h"

namespace rt {

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping the deque out releases the lock before tasks run, so a running task can post
        // without deadlocking.
        batch.swap(tasks_);
    }
    for (auto& task : batch)
        runReportingErrors(task, [] { return std::string("a queued task"); });
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

}  // namespace rt

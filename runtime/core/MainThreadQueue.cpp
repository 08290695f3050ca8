#include "runtime/core/MainThreadQueue.h"

#include <utility>

namespace rt {

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // A task that throws leaves the tasks after it queued, ahead of anything posted since, so
    // one failing task does not swallow the others' work.
    while (!batch.empty()) {
        auto task = std::move(batch.front());
        batch.pop_front();
        try {
            task();
        } catch (...) {
            std::lock_guard lock(mutex_);
            tasks_.insert(tasks_.begin(), std::make_move_iterator(batch.begin()),
                          std::make_move_iterator(batch.end()));
            throw;
        }
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

}  // namespace rt

/*
 * Runs SVG rasterisation on a pool of jthreads fed from a priority set. Each added job gets a
 * deque entry with a promise. Workers start with the first add, pop the lowest (priority, index)
 * under the mutex, mark it started and fulfil its promise outside the lock. take() either claims a
 * job no worker has started and draws it on the calling thread, or waits on the shared future. The
 * started flag, changed only under the mutex, decides who draws each entry, so each promise is set
 * once.
 */
#include "runtime/content/SvgBatch.h"

#include <sched.h>

#include <algorithm>

#include "runtime/content/SvgRaster.h"

namespace rt::content {

namespace {

// Any throw becomes a null result, so a failed file reaches take() as null instead of escaping a
// worker thread. A positive width and height select the scaled overload; otherwise the file's
// declared size is used.
std::shared_ptr<PixelBuffer> draw(const SvgJob& job) {
    try {
        return job.width > 0 && job.height > 0 ? rasteriseSvg(job.file, job.width, job.height)
                                               : rasteriseSvg(job.file);
    } catch (...) {
        return nullptr;  // drawn again, and reported, where it is used
    }
}

}  // namespace

unsigned SvgBatch::workerCount() {
    // The cores this process may run on (taskset narrows them), not all the machine has, but
    // one: the main thread keeps a core of its own for the frames shown while the art draws.
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // If sched_getaffinity fails, the hardware_concurrency count stands.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0)
        cores = static_cast<unsigned>(std::max(1, CPU_COUNT(&cpus)));
    // For example, an affinity mask of 4 cores gives 3 workers. A single core gives 0, which is
    // lifted to 1.
    return std::max(1u, cores - 1);
}

SvgBatch::SvgBatch() = default;

SvgBatch::SvgBatch(std::vector<SvgJob> jobs) {
    for (SvgJob& job : jobs)
        add(std::move(job));
}

// The queue is cleared first so that workers woken by request_stop find nothing left to take. A
// job already started still runs to its end before its thread is joined.
SvgBatch::~SvgBatch() {
    {
        std::lock_guard lock(mutex_);
        queue_.clear();  // jobs not started are dropped
    }
    for (auto& worker : workers_)
        worker.request_stop();
    // A waiting worker's wait returns false once stop is requested and the queue is empty, so each
    // thread leaves its loop and is joined here.
    workers_.clear();  // joins
}

void SvgBatch::startWorkers() {
    const unsigned count = workerCount();
    for (unsigned t = 0; t < count; ++t)
        workers_.emplace_back([this](std::stop_token stop) { work(stop); });
}

// The index is the deque position, so indices run 0, 1, 2 in the order jobs are added. The index
// also breaks ties between jobs of equal priority.
std::size_t SvgBatch::add(SvgJob job, std::int64_t priority) {
    std::size_t i = 0;
    {
        std::lock_guard lock(mutex_);
        i = entries_.size();
        Entry& entry = entries_.emplace_back();
        entry.job = std::move(job);
        entry.priority = priority;
        entry.result = entry.promise.get_future().share();
        queue_.emplace(priority, i);
    }
    // Threads start only with the first job, so a batch that is never given work starts none.
    if (workers_.empty())
        startWorkers();
    wake_.notify_one();
    return i;
}

// Only ever lowers a priority. A started job, or a priority not below the current one, is left as
// it is. The set key must be erased under its old priority before it is reinserted, else the job
// would sit in the queue twice.
void SvgBatch::hurry(std::size_t i, std::int64_t priority) {
    std::lock_guard lock(mutex_);
    Entry& entry = entries_.at(i);
    if (entry.started || priority >= entry.priority)
        return;
    queue_.erase({entry.priority, i});
    entry.priority = priority;
    queue_.emplace(priority, i);
}

std::size_t SvgBatch::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void SvgBatch::work(std::stop_token stop) {
    for (;;) {
        Entry* entry = nullptr;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); }))
                return;
            const auto [priority, i] = *queue_.begin();
            queue_.erase(queue_.begin());
            // The address stays valid after unlocking because emplace_back on a deque never moves
            // existing elements.
            entry = &entries_[i];
            entry->started = true;
        }
        entry->promise.set_value(draw(entry->job));
    }
}

// Claiming an unstarted entry under the lock keeps every worker from picking it, so the caller
// draws it at once. A started entry is waited on through the shared future, which later takes of
// the same index can read again.
std::shared_ptr<PixelBuffer> SvgBatch::take(std::size_t i) {
    std::shared_future<std::shared_ptr<PixelBuffer>> result;
    Entry* toDraw = nullptr;
    {
        std::lock_guard lock(mutex_);
        Entry& entry = entries_.at(i);
        result = entry.result;
        if (!entry.started) {
            queue_.erase({entry.priority, i});
            entry.started = true;
            toDraw = &entry;
        }
    }
    if (toDraw)
        toDraw->promise.set_value(draw(toDraw->job));
    return result.get();
}

// All jobs queue at priority 0, so workers take them in index order. The loop takes them in that
// same order, drawing here any that no worker has reached yet.
std::vector<std::shared_ptr<PixelBuffer>> rasteriseSvgs(const std::vector<SvgJob>& jobs) {
    SvgBatch batch(jobs);
    std::vector<std::shared_ptr<PixelBuffer>> pixels;
    for (std::size_t i = 0; i < batch.size(); ++i)
        pixels.push_back(batch.take(i));
    return pixels;
}

}  // namespace rt::content

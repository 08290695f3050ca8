#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "runtime/display/PixelBuffer.h"

namespace rt::content {

// One SVG file to draw: at the size it declares when width and height are 0.
struct SvgJob {
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

// Draws SVG files on worker threads, one for each core this process may run on but one, while
// the caller goes on with other work. Jobs are drawn in order of their priority (lowest first),
// then in the order they were added; a job still waiting may be given a lower priority when it
// becomes more urgent. Each file is drawn on one thread with its own librsvg handle and cairo
// surface; the workers share only the queue. The destructor drops the jobs not started and joins
// the workers.
class SvgBatch {
  public:
    SvgBatch();
    // Queues the jobs at one priority: job i of the list is job i of the batch.
    explicit SvgBatch(std::vector<SvgJob> jobs);
    ~SvgBatch();
    SvgBatch(const SvgBatch&) = delete;
    SvgBatch& operator=(const SvgBatch&) = delete;

    // Queues a job; returns its index.
    std::size_t add(SvgJob job, std::int64_t priority = 0);
    // Moves a job that no worker has started to the given priority, if that is lower than its own.
    void hurry(std::size_t i, std::int64_t priority);
    std::size_t size() const;
    // The pixels of job i: drawn here if no worker has started it (no waiting behind the
    // queue), else waited for; null when that file could not be drawn (the caller draws it
    // again where its error can be reported).
    std::shared_ptr<PixelBuffer> take(std::size_t i);

    // The workers a batch starts: the cores this process may run on, less one (at least one).
    static unsigned workerCount();

  private:
    void work(std::stop_token stop);
    void startWorkers();

    struct Entry {
        SvgJob job;
        std::int64_t priority = 0;
        bool started = false;
        std::promise<std::shared_ptr<PixelBuffer>> promise;
        std::shared_future<std::shared_ptr<PixelBuffer>> result;
    };
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    // Entries never move once added: workers fill their promises outside the lock.
    std::deque<Entry> entries_;
    // Jobs not started, by (priority, index).
    std::set<std::tuple<std::int64_t, std::size_t>> queue_;
    std::vector<std::jthread> workers_;
};

// Draws the files and waits for all of them: entry i holds the pixels of job i, or null.
std::vector<std::shared_ptr<PixelBuffer>> rasteriseSvgs(const std::vector<SvgJob>& jobs);

}  // namespace rt::content

#include "runtime/content/SvgBatch.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "runtime/content/SvgRaster.h"

namespace rt::content {

namespace {

// Enough to hide the cost of a level's art on a laptop without crowding the machine.
constexpr unsigned maxThreads = 4;

std::shared_ptr<PixelBuffer> draw(const SvgJob& job) {
    try {
        return job.width > 0 && job.height > 0 ? rasteriseSvg(job.file, job.width, job.height)
                                               : rasteriseSvg(job.file);
    } catch (...) {
        return nullptr;  // drawn again, and reported, where it is used
    }
}

}  // namespace

std::vector<std::shared_ptr<PixelBuffer>> rasteriseSvgs(const std::vector<SvgJob>& jobs) {
    std::vector<std::shared_ptr<PixelBuffer>> results(jobs.size());
    const unsigned threads =
        std::min<unsigned>({maxThreads, std::max(1u, std::thread::hardware_concurrency()),
                            static_cast<unsigned>(jobs.size())});
    if (threads <= 1) {
        for (std::size_t i = 0; i < jobs.size(); ++i)
            results[i] = draw(jobs[i]);
        return results;
    }
    // Each worker takes the next job not yet taken and writes only that job's result.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            results[i] = draw(jobs[i]);
    };
    {
        std::vector<std::jthread> workers;
        for (unsigned t = 1; t < threads; ++t)
            workers.emplace_back(work);
        work();
    }  // every worker has joined here
    return results;
}

}  // namespace rt::content

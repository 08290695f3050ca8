#include "runtime/content/SvgBatch.h"

#include <algorithm>

#include "runtime/content/SvgRaster.h"

namespace rt::content {

namespace {

// Enough to hide the cost of a level's art without crowding the machine.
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

SvgBatch::SvgBatch(std::vector<SvgJob> jobs) : jobs_(std::move(jobs)), promises_(jobs_.size()) {
    for (auto& promise : promises_)
        results_.push_back(promise.get_future().share());
    const unsigned threads =
        std::min<unsigned>({maxThreads, std::max(1u, std::thread::hardware_concurrency()),
                            static_cast<unsigned>(jobs_.size())});
    for (unsigned t = 0; t < threads; ++t)
        workers_.emplace_back([this] { work(); });
}

SvgBatch::~SvgBatch() {
    next_ = jobs_.size();  // jobs not started yet are dropped
    workers_.clear();      // joins
}

void SvgBatch::work() {
    for (std::size_t i = next_++; i < jobs_.size(); i = next_++)
        promises_[i].set_value(draw(jobs_[i]));
}

std::shared_ptr<PixelBuffer> SvgBatch::take(std::size_t i) {
    return results_.at(i).get();
}

std::vector<std::shared_ptr<PixelBuffer>> rasteriseSvgs(const std::vector<SvgJob>& jobs) {
    SvgBatch batch(jobs);
    std::vector<std::shared_ptr<PixelBuffer>> pixels;
    for (std::size_t i = 0; i < batch.size(); ++i)
        pixels.push_back(batch.take(i));
    return pixels;
}

}  // namespace rt::content

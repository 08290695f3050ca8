#pragma once

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/display/PixelBuffer.h"

namespace rt::content {

// One SVG file to draw: at the size it declares when width and height are 0.
struct SvgJob {
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

// Draws many SVG files on a few worker threads, starting at once, while the caller goes on with
// other work. Each file is drawn on one thread with its own librsvg handle and cairo surface;
// the workers share nothing but the list of jobs and the index of the next one to take. The
// destructor waits for the workers.
class SvgBatch {
  public:
    explicit SvgBatch(std::vector<SvgJob> jobs);
    ~SvgBatch();
    SvgBatch(const SvgBatch&) = delete;
    SvgBatch& operator=(const SvgBatch&) = delete;

    std::size_t size() const { return jobs_.size(); }
    // The pixels of job i, waiting for them if they are not drawn yet; null when that file
    // could not be drawn (the caller draws it again where its error can be reported).
    std::shared_ptr<PixelBuffer> take(std::size_t i);

  private:
    void work();

    std::vector<SvgJob> jobs_;
    std::vector<std::promise<std::shared_ptr<PixelBuffer>>> promises_;
    std::vector<std::shared_future<std::shared_ptr<PixelBuffer>>> results_;
    std::atomic<std::size_t> next_{0};
    std::vector<std::jthread> workers_;
};

// Draws the files and waits for all of them: entry i holds the pixels of job i, or null.
std::vector<std::shared_ptr<PixelBuffer>> rasteriseSvgs(const std::vector<SvgJob>& jobs);

}  // namespace rt::content

#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "runtime/backend/headless/InputScript.h"
#include "runtime/backend/headless/ScreenshotRequest.h"

namespace rt {

// How a headless run goes: how many frames, which scripted input, which PNGs.
struct HeadlessOptions {
    // 0: run until the last scripted input or screenshot (at least one frame).
    std::uint64_t frames = 0;
    InputScript input;
    std::vector<ScreenshotRequest> screenshots;
    // How long (real time) a tick waits for outside work, such as a request to a local server,
    // to finish before it gives that work up; work given up then fails at its own time-out,
    // counted on the runtime's clock.
    std::chrono::milliseconds outsideWorkPatience{2000};

    // The number of frames the run steps.
    std::uint64_t frameCount() const;
    // Throws std::invalid_argument when a screenshot asks for a frame the run never reaches.
    void validate() const;
};

}  // namespace rt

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
    // How long (real time) a tick waits for a peer that sends nothing, such as a server that
    // does not answer, counted from the last byte it sent, before it gives that request up; the
    // request then fails at its own time-out, counted on the runtime's clock. Work that computes
    // is always waited for. Long enough that a live peer on a starved machine never reaches it.
    std::chrono::milliseconds ioPatience{defaultIoPatience};
    static constexpr std::chrono::milliseconds defaultIoPatience{60000};

    // The number of frames the run steps.
    std::uint64_t frameCount() const;
    // Throws std::invalid_argument when a screenshot asks for a frame the run never reaches.
    void validate() const;
};

}  // namespace rt

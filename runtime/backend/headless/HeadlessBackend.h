#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "runtime/backend/headless/HeadlessOptions.h"
#include "runtime/loop/FrameLoop.h"

namespace rt {

class Runtime;
class Stage;

// Steps frames as fast as it can with no window: the scripted input of each frame is queued
// for the start of its tick, exactly as the window backend queues real input, and only frames
// asked for as screenshots are rendered (the simulation does not need the pictures). Before each
// tick, outside work (HTTP requests) is let finish, so that its outcome arrives at the same frame
// in every run. With a device screen installed (Runtime::screenOverlay) scripted positions, given
// in stage coordinates, are mapped to screen points and offered to the screen first, and
// screenshots show the whole screen at its pixel size.
class HeadlessBackend {
  public:
    HeadlessBackend(Runtime& runtime, Stage& stage, HeadlessOptions options);

    // Runs every frame; returns the exit code (0). Throws std::runtime_error when a screenshot
    // cannot be written.
    int run();

    // One frame of run() without its screenshots and callbacks: lets due outside work settle,
    // queues the frame's scripted input and ticks. For callers that step frames themselves (the
    // benchmarks time the tick and the render of each frame apart).
    void stepFrame(std::uint64_t frame);

    // Called after each tick with the frame number (for tests and tools).
    void setAfterFrame(std::function<void(std::uint64_t)> callback) {
        afterFrame_ = std::move(callback);
    }

    // Asked after each tick (after the after-frame callback): true ends the run there.
    void setStopWhen(std::function<bool(std::uint64_t)> predicate) {
        stopWhen_ = std::move(predicate);
    }

  private:
    void queueInput(std::uint64_t frame);
    void deliver(const ScriptedInput& input);
    bool overlayTakes(const ScriptedInput& input);

    Runtime& runtime_;
    Stage& stage_;
    HeadlessOptions options_;
    FrameLoop loop_;
    std::function<void(std::uint64_t)> afterFrame_;
    std::function<bool(std::uint64_t)> stopWhen_;
    // Keys and touch points whose press a device screen took: their release goes there too.
    std::set<std::uint32_t> keysTaken_;
    std::set<std::int32_t> touchesTaken_;
};

}  // namespace rt

#pragma once

#include <cstdint>
#include <functional>

#include "runtime/backend/headless/HeadlessOptions.h"
#include "runtime/backend/input/InputRouter.h"
#include "runtime/loop/FrameLoop.h"

namespace rt {

class Runtime;
class Stage;

// Steps frames as fast as it can with no window: the scripted input of each frame is queued
// for the start of its tick, exactly as the window backend queues real input, and only frames
// asked for as screenshots are rendered (the simulation does not need the pictures). Before each
// tick, outside work (HTTP requests) is let finish, so that its outcome arrives at the same frame
// in every run. Scripted input takes the router's road, as the window's does: a click is the
// window's left button pressed and released in place. With a device screen
// installed (Runtime::screenOverlay) screenshots show the whole screen at its pixel size.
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

    Runtime& runtime_;
    Stage& stage_;
    HeadlessOptions options_;
    FrameLoop loop_;
    std::function<void(std::uint64_t)> afterFrame_;
    std::function<bool(std::uint64_t)> stopWhen_;
    InputRouter router_;
};

}  // namespace rt

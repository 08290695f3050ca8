#pragma once

#include <cstdint>
#include <functional>

namespace dev {

// The device's main run loop: the runtime's main thread and frame loop.
class MainRunLoop {
  public:
    // Whether this is the thread that started the current device (false without a device).
    static bool isMainThread();
    // Any thread: runs `work` on the main thread at the next frame tick; does not wait. Without
    // a device, or once it has ended, the work is dropped.
    static void performOnMain(std::function<void()> work);
    // Any thread: on the main thread runs `work` at once (inline); from another thread waits until
    // the main thread has run it. Never deadlocks: when the device is quitting (or there is none)
    // it returns without running it.
    static void performOnMainAndWait(std::function<void()> work);
    // Main thread: runs `work` after `seconds` on the runtime's clock, in the frame loop.
    using CallId = std::uint64_t;
    static CallId performAfterDelay(double seconds, std::function<void()> work);
    // Main thread: forgets a delayed call that has not run; unknown ids are ignored.
    static void cancel(CallId call);
};

}  // namespace dev

#pragma once

#include <functional>
#include <string>

namespace dev {

// Background threads of the current device (see ThreadHub for how they keep headless runs
// reproducible).
class DeviceThread {
  public:
    // Any thread: starts a real background thread running `body`; the device joins it when it
    // ends. Without a device, or while it quits, the body never runs.
    static void detach(std::string name, std::function<void()> body);
    // On a device thread: pauses for `seconds` on the runtime's clock (headless: frames, not wall
    // time). False when the device is quitting: the thread should return at once. Throws
    // std::logic_error on any other thread.
    static bool sleepFor(double seconds);
    // Whether the device is quitting (true without a device).
    static bool quitting();
};

}  // namespace dev

#pragma once

#include <filesystem>
#include <memory>

#include "device/profile/DeviceProfile.h"

namespace rt {
class Runtime;
}

namespace dev {

class DeviceCore;

// The simulated phone of a runtime: its profile and its folder. One per runtime (kept as the
// runtime's state through rt::Runtime::state<T>()), so it goes when the runtime goes; as it
// goes it wakes and joins its threads.
class Device {
  public:
    // Once per runtime, on the main thread; throws std::logic_error the second time.
    static Device& start(rt::Runtime& runtime, DeviceProfile profile);
    // The current runtime's device (main thread); throws std::logic_error("no device has been
    // started") without one.
    static Device& current();
    // Whether the current runtime has a device.
    static bool running();
    // Main thread: the current runtime's device, or null (no runtime, or no device started).
    static Device* ofRuntime();

    explicit Device(rt::Runtime& runtime, DeviceProfile profile);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const DeviceProfile& profile() const;
    // <data dir>/device/<profile name>, made on demand.
    const std::filesystem::path& folder() const;
    // Whether log lines go to standard error as well as device.log.
    void setVerbose(bool verbose);

    // The state other threads reach the device through (internal to the device platform).
    const std::shared_ptr<DeviceCore>& core() const { return core_; }

  private:
    std::shared_ptr<DeviceCore> core_;
    std::shared_ptr<DeviceCore> previous_;
};

}  // namespace dev

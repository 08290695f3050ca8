#pragma once

#include <filesystem>
#include <memory>

#include "device/core/DeviceFiles.h"
#include "device/core/LogFile.h"
#include "device/profile/DeviceProfile.h"
#include "device/threads/ThreadHub.h"

namespace rt {
class Runtime;
}

namespace dev {

// What every thread may reach of a device: its profile (fixed once started), its folder, its log
// and its threads. Shared, so a thread that still holds it after the device ended finds it
// closed rather than gone.
class DeviceCore {
  public:
    DeviceCore(rt::Runtime& runtime, DeviceProfile profile);

    const DeviceProfile& profile() const { return profile_; }
    const std::filesystem::path& folder() const;
    LogFile& log() { return log_; }
    DeviceFiles& files() { return files_; }
    ThreadHub& threads() { return threads_; }
    // Main thread only.
    rt::Runtime& runtime() const { return runtime_; }

    // Any thread: the device started last that still runs (null when none). Other threads
    // cannot look into the runtime's states, so the running device is also kept here; a device
    // stays current until its threads are joined.
    static std::shared_ptr<DeviceCore> current();
    // The device that runs from now on; returns the one it replaces.
    static std::shared_ptr<DeviceCore> exchangeCurrent(std::shared_ptr<DeviceCore> core);

  private:
    rt::Runtime& runtime_;
    const DeviceProfile profile_;
    const std::filesystem::path folder_;
    LogFile log_;
    DeviceFiles files_;
    ThreadHub threads_;
};

}  // namespace dev

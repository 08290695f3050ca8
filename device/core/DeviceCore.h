#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "device/core/DeviceFiles.h"
#include "device/core/LogFile.h"
#include "device/profile/DeviceProfile.h"
#include "device/threads/ThreadHub.h"

namespace rt {
class Runtime;
}

namespace dev {

namespace gamekit {
class GameService;
}

// What every thread may reach of a device: its profile (fixed once started), its folder, its log
// and its threads. Shared, so a thread that still holds it after the device ended finds it
// closed rather than gone.
class DeviceCore : public std::enable_shared_from_this<DeviceCore> {
  public:
    DeviceCore(rt::Runtime& runtime, DeviceProfile profile);

    const DeviceProfile& profile() const { return profile_; }
    const std::filesystem::path& folder() const;
    LogFile& log() { return log_; }
    DeviceFiles& files() { return files_; }
    const DeviceFiles& files() const { return files_; }
    ThreadHub& threads() { return threads_; }
    // Main thread only.
    rt::Runtime& runtime() const { return runtime_; }

    // Any thread: the device's game service, made by `make` on first use (null when it has none).
    std::shared_ptr<gamekit::GameService> gameService(
        const std::function<std::shared_ptr<gamekit::GameService>()>& make);

    // The device of the calling thread (null when none): a device thread's own device, found
    // through its hub; on the main thread, the current runtime's device; on any other thread,
    // the device that runs. Device threads never look into the runtime, whose states belong to
    // the main thread.
    static std::shared_ptr<DeviceCore> current();
    // Main thread: the device that runs from now on, for plain threads; returns the one before.
    static std::shared_ptr<DeviceCore> exchangeRunning(std::shared_ptr<DeviceCore> core);

  private:
    rt::Runtime& runtime_;
    const DeviceProfile profile_;
    const std::filesystem::path folder_;
    LogFile log_;
    DeviceFiles files_;
    ThreadHub threads_;
    std::mutex gameServiceMutex_;
    bool gameServiceMade_ = false;
    std::shared_ptr<gamekit::GameService> gameService_;
};

}  // namespace dev

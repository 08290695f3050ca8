#include "device/core/DeviceCore.h"

#include <mutex>
#include <utility>

#include "device/core/Device.h"
#include "runtime/core/Runtime.h"

namespace dev {

namespace {

// For threads the device did not start (a plain thread of a test or of a library): they can
// neither look into the runtime nor ask a hub, so the device that runs is also kept here. Device
// threads and the main thread never use it.
struct Running {
    std::mutex mutex;
    std::shared_ptr<DeviceCore> core;
};

Running& running() {
    static Running* const kept = new Running;  // never destroyed: plain threads may outlive main
    return *kept;
}

}  // namespace

DeviceCore::DeviceCore(rt::Runtime& runtime, DeviceProfile profile)
    : runtime_(runtime),
      profile_(std::move(profile)),
      folder_(runtime.dataDir() / "device" / profile_.folderName()),
      log_(folder_ / "device.log", runtime.dataDir()),
      files_(runtime.dataDir()),
      threads_(runtime, log_, *this) {}

const std::filesystem::path& DeviceCore::folder() const {
    files_.folder(folder_, true);
    return folder_;
}

std::shared_ptr<gamekit::GameService> DeviceCore::gameService(
    const std::function<std::shared_ptr<gamekit::GameService>()>& make) {
    std::lock_guard lock(gameServiceMutex_);
    if (!gameServiceMade_) {
        gameServiceMade_ = true;
        gameService_ = make();
    }
    return gameService_;
}

std::shared_ptr<DeviceCore> DeviceCore::current() {
    if (ThreadHub* hub = ThreadHub::ofThisThread())
        return hub->owner().shared_from_this();
    Running& plain = running();
    std::unique_lock lock(plain.mutex);
    auto core = plain.core;
    lock.unlock();
    if (core && core->threads().isMainThread()) {
        Device* device = Device::ofRuntime();
        return device ? device->core() : nullptr;
    }
    return core;
}

std::shared_ptr<DeviceCore> DeviceCore::exchangeRunning(std::shared_ptr<DeviceCore> core) {
    Running& plain = running();
    std::lock_guard lock(plain.mutex);
    return std::exchange(plain.core, std::move(core));
}

}  // namespace dev

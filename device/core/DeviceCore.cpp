#include "device/core/DeviceCore.h"

#include <mutex>
#include <utility>

#include "runtime/core/Runtime.h"

namespace dev {

namespace {

std::mutex currentMutex;
std::shared_ptr<DeviceCore> currentCore;

}  // namespace

DeviceCore::DeviceCore(rt::Runtime& runtime, DeviceProfile profile)
    : runtime_(runtime),
      profile_(std::move(profile)),
      folder_(runtime.dataDir() / "device" / profile_.folderName()),
      log_(folder_ / "device.log"),
      files_(folder_),
      threads_(runtime, log_) {}

const std::filesystem::path& DeviceCore::folder() const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    return folder_;
}

std::shared_ptr<DeviceCore> DeviceCore::current() {
    std::lock_guard lock(currentMutex);
    return currentCore;
}

std::shared_ptr<DeviceCore> DeviceCore::exchangeCurrent(std::shared_ptr<DeviceCore> core) {
    std::lock_guard lock(currentMutex);
    return std::exchange(currentCore, std::move(core));
}

}  // namespace dev

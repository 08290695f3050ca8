#include "device/system/SystemInfo.h"

#include <stdexcept>

#include "device/core/DeviceCore.h"

namespace dev {

namespace {

const DeviceProfile& profile() {
    auto core = DeviceCore::current();
    if (!core)
        throw std::logic_error("no device has been started");
    // The profile never changes once the device runs; the device outlives the calls of its
    // threads and of its main thread.
    return core->profile();
}

}  // namespace

std::uint64_t realMemoryAvailable() {
    return profile().memoryBytes;
}

std::string bundleShortVersion() {
    return profile().appVersion;
}

std::string machineName() {
    return profile().machine;
}

std::string systemVersion() {
    return profile().systemVersion;
}

}  // namespace dev

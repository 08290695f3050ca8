#include "device/core/Device.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "device/app/Lifecycle.h"
#include "device/core/DeviceCore.h"
#include "device/ui/Screen.h"
#include "runtime/core/Runtime.h"
#include "runtime/loop/ClockCalls.h"

namespace dev {

namespace {

// The runtime's state: empty until the device starts.
struct DeviceSlot {
    std::unique_ptr<Device> device;
};

// Said once, on standard error: the device's own log is kept in that folder too.
void warnWhenUnwritable(const DeviceCore& core) {
    const rt::Folder folder = core.files().folder(core.folder(), true);
    if (folder.isOpen() && ::faccessat(folder.fd(), ".", W_OK | X_OK, 0) == 0)
        return;
    const std::string why = folder.isOpen() ? std::strerror(errno) : folder.why();
    std::cerr << "warning: the device folder " << core.folder().string() << " cannot be written ("
              << why << "): the device saves nothing in this run\n";
}

}  // namespace

Device& Device::start(rt::Runtime& runtime, DeviceProfile profile) {
    // Made first so that it goes after the device, whose threads' wake calls it holds.
    rt::ClockCalls::of(runtime);
    auto& slot = runtime.state<DeviceSlot>();
    if (slot.device)
        throw std::logic_error("a device has already been started for this runtime");
    slot.device = std::make_unique<Device>(runtime, std::move(profile));
    warnWhenUnwritable(*slot.device->core());
    runtime.state<Lifecycle>();
    // The phone's screen is the game's window: the stage is drawn into it, its views over it.
    const DeviceProfile& made = slot.device->profile();
    Screen::install(runtime, {double(made.screenWidthPoints), double(made.screenHeightPoints)},
                    {double(made.screenWidthPixels), double(made.screenHeightPixels)});
    return *slot.device;
}

Device::Device(rt::Runtime& runtime, DeviceProfile profile)
    : core_(std::make_shared<DeviceCore>(runtime, std::move(profile))) {
    previous_ = DeviceCore::exchangeRunning(core_);
}

Device::~Device() {
    // Threads may still log and hand work over while they are woken and joined.
    core_->threads().quit();
    DeviceCore::exchangeRunning(previous_);
}

Device* Device::ofRuntime() {
    if (!rt::Runtime::exists())
        return nullptr;
    auto* slot = rt::Runtime::current().stateIfMade<DeviceSlot>();
    return slot ? slot->device.get() : nullptr;
}

Device& Device::current() {
    Device* device = ofRuntime();
    if (!device)
        throw std::logic_error("no device has been started");
    return *device;
}

bool Device::running() {
    return ofRuntime() != nullptr;
}

const DeviceProfile& Device::profile() const {
    return core_->profile();
}

const std::filesystem::path& Device::folder() const {
    return core_->folder();
}

void Device::setVerbose(bool verbose) {
    core_->log().setVerbose(verbose);
}

}  // namespace dev

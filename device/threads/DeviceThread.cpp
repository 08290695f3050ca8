/*
 * Thin entry points to the device's ThreadHub. detach and quitting look up the current device,
 * while sleepFor uses the hub recorded for the calling thread.
 */
#include "device/threads/DeviceThread.h"

#include <stdexcept>

#include "device/core/DeviceCore.h"

namespace dev {

void DeviceThread::detach(std::string name, std::function<void()> body) {
    if (auto core = DeviceCore::current())
        core->threads().detach(std::move(name), std::move(body));
}

bool DeviceThread::sleepFor(double seconds) {
    ThreadHub* hub = ThreadHub::ofThisThread();
    if (!hub)
        throw std::logic_error("sleepFor is for device threads");
    return hub->sleepFor(seconds);
}

// A device thread asks its own hub; any other thread asks the current device, and having no device
// counts as quitting.
bool DeviceThread::quitting() {
    if (ThreadHub* hub = ThreadHub::ofThisThread())
        return hub->quitting();
    auto core = DeviceCore::current();
    return !core || core->threads().quitting();
}

}  // namespace dev

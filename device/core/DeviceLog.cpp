/*
 * Passes log lines to the current device's threads; without a device they are dropped.
 */
#include "device/core/DeviceLog.h"

#include "device/core/DeviceCore.h"

namespace dev {

void log(std::string_view line) {
    if (auto core = DeviceCore::current())
        core->threads().log(std::string(line));
}

}  // namespace dev

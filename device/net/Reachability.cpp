/*
 * Reports the network status from the current device's profile, whatever host is asked about.
 */
#include "device/net/Reachability.h"

#include "device/core/DeviceCore.h"

namespace dev {

Reachability::Status Reachability::statusFor(const char*) {
    auto core = DeviceCore::current();
    return core ? static_cast<Status>(core->profile().network) : NotReachable;
}

}  // namespace dev

#pragma once

#include <cstdint>
#include <string>

namespace dev {

// Facts of the current device, from its profile. Any thread; std::logic_error without a device.
std::uint64_t realMemoryAvailable();  // the profile's memory
std::string bundleShortVersion();     // the profile's app version
std::string machineName();            // "hw.machine"
std::string systemVersion();

}  // namespace dev

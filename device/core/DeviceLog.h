#pragma once

#include <string_view>

namespace dev {

// Any thread. Appends one line to device.log in the device folder (and to stderr when verbose).
// Without a device the line is dropped.
void log(std::string_view line);

}  // namespace dev

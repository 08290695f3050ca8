#pragma once

#include <chrono>

namespace dev {

// The device's date and time of day, as the platform's "now" answers: the runtime's calendar, so
// the dates of a headless run follow its frames and not the machine. Any thread while the
// runtime lives.
std::chrono::system_clock::time_point currentDate();

}  // namespace dev

#pragma once

#include <functional>
#include <string>

namespace rt {

// The runtime's diagnostic output: one line per call. Lines go to standard error unless a sink
// is installed (a test collecting them, or an executable silencing them).
void trace(const std::string& line);

// Installs a sink for trace lines; an empty function restores standard error.
void setTraceSink(std::function<void(const std::string&)> sink);

}  // namespace rt

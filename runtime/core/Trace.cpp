/*
 * Routes trace lines to the installed sink or to standard error. The sink is copied under the
 * mutex and called outside it, so a sink may itself call trace or setTraceSink.
 */
#include "runtime/core/Trace.h"

#include <iostream>
#include <mutex>

namespace rt {

namespace {

std::mutex traceMutex;
std::function<void(const std::string&)> traceSink;

}  // namespace

void trace(const std::string& line) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(traceMutex);
        sink = traceSink;
    }
    if (sink) {
        sink(line);
    } else {
        std::cerr << line << '\n';
    }
}

void setTraceSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(traceMutex);
    traceSink = std::move(sink);
}

}  // namespace rt

/*
 * Routes work to the main thread. The first three calls forward to the current device's thread hub
 * and do nothing without a device. Delayed calls go straight to the runtime's clock-call list.
 */
#include "device/threads/MainRunLoop.h"

#include "device/core/DeviceCore.h"
#include "runtime/core/Runtime.h"
#include "runtime/loop/ClockCalls.h"

namespace dev {

bool MainRunLoop::isMainThread() {
    auto core = DeviceCore::current();
    return core && core->threads().isMainThread();
}

void MainRunLoop::performOnMain(std::function<void()> work) {
    if (auto core = DeviceCore::current())
        core->threads().performOnMain(std::move(work));
}

void MainRunLoop::performOnMainAndWait(std::function<void()> work) {
    if (auto core = DeviceCore::current())
        core->threads().performOnMainAndWait(std::move(work));
}

MainRunLoop::CallId MainRunLoop::performAfterDelay(double seconds, std::function<void()> work) {
    // ClockCalls counts in milliseconds: 0.25 seconds becomes 250.
    return rt::ClockCalls::of(rt::Runtime::current()).after(seconds * 1000.0, std::move(work));
}

void MainRunLoop::cancel(CallId call) {
    rt::ClockCalls::of(rt::Runtime::current()).cancel(call);
}

}  // namespace dev

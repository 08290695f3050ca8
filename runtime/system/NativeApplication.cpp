#include "runtime/system/NativeApplication.h"

#include "runtime/core/Runtime.h"

#include "runtime/display/DispatchReportingErrors.h"

namespace rt {

namespace {

// The application object of a runtime, with the listeners its run has added.
struct RuntimeApplication {
    std::shared_ptr<NativeApplication> application = std::make_shared<NativeApplication>();
};

}  // namespace

const std::shared_ptr<NativeApplication>& NativeApplication::nativeApplication() {
    return Runtime::current().state<RuntimeApplication>().application;
}

void NativeApplication::activate() {
    Runtime& runtime = Runtime::current();
    if (runtime.options().suspendInBackground)
        runtime.setSuspended(false);
    Event event(Event::ACTIVATE);
    dispatchReportingErrors(*this, event);
}

void NativeApplication::deactivate() {
    Event event(Event::DEACTIVATE);
    dispatchReportingErrors(*this, event);
    // The application has heard that it leaves the foreground; from here on it is not stepped.
    Runtime& runtime = Runtime::current();
    if (runtime.options().suspendInBackground)
        runtime.setSuspended(true);
}

}  // namespace rt

/*
 * Holds one application object for the whole process and dispatches ACTIVATE and DEACTIVATE events
 * on it through dispatchReportingErrors.
 */
#include "runtime/core/NativeApplication.h"

#include "runtime/core/UncaughtErrors.h"

namespace rt {

const std::shared_ptr<NativeApplication>& NativeApplication::nativeApplication() {
    // Built on the first call; every later call returns the same pointer.
    static const std::shared_ptr<NativeApplication> application =
        std::make_shared<NativeApplication>();
    return application;
}

void NativeApplication::activate() {
    Event event(Event::ACTIVATE);
    dispatchReportingErrors(*this, event);
}

void NativeApplication::deactivate() {
    Event event(Event::DEACTIVATE);
    dispatchReportingErrors(*this, event);
}

}  // namespace rt

/*
 * Registers two listeners on the runtime's native application when made. Each posts its pair of
 * lifecycle notifications in order, and both are removed by their handles when destroyed.
 */
#include "device/app/Lifecycle.h"

#include "device/app/NotificationCenter.h"
#include "runtime/core/Runtime.h"
#include "runtime/system/NativeApplication.h"

namespace dev {

Lifecycle::Lifecycle(rt::Runtime&) {
    auto& app = *rt::NativeApplication::nativeApplication();
    deactivate_ = app.addEventListener(rt::Event::DEACTIVATE, [](rt::Event&) {
        // The centre is looked up at each event, not captured, so it is the current device's
        // centre at the time the event comes.
        auto& center = NotificationCenter::defaultCenter();
        center.post(kWillResignActive);
        center.post(kDidEnterBackground);
    });
    activate_ = app.addEventListener(rt::Event::ACTIVATE, [](rt::Event&) {
        auto& center = NotificationCenter::defaultCenter();
        center.post(kWillEnterForeground);
        center.post(kDidBecomeActive);
    });
}

Lifecycle::~Lifecycle() {
    auto& app = *rt::NativeApplication::nativeApplication();
    app.removeEventListener(activate_);
    app.removeEventListener(deactivate_);
}

}  // namespace dev

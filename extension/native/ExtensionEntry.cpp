#include <exception>
#include <memory>
#include <string>

#include "device/core/Device.h"
#include "device/core/DeviceLog.h"

#include "extension/native/ExtensionAdwhirl.h"
#include "extension/native/NativeFunctions.h"
#include "extension/native/ProcessState.h"
#include "extension/native/Reminder.h"

// The entry points the runtime finds under the extension's identifier.

namespace ext::native {

namespace {

void ContextInitializer(void*, const uint8_t*, FREContext ctx, uint32_t* functionCount,
                        const FRENamedFunction** functions) {
    ProcessState& state = processState();
    state.context = ctx;
    // The reminder is scheduled anew at every start, so it first fires two days after the
    // latest one, then daily. No device, no reminder: the table is answered all the same.
    try {
        if (dev::Device::running())
            registerLocalNotification(std::nullopt, dev::CalendarUnit::Day);
    } catch (const std::exception& e) {
        dev::log(std::string("registerLocalNotification failed: ") + e.what());
    }
    state.managerInstance.reset();
    state.managerInstance = std::make_unique<ExtensionAdwhirl>(ctx);
    const auto table = functionTable();
    *functionCount = static_cast<uint32_t>(table.size());
    *functions = table.data();
}

void ContextFinalizer(FREContext ctx) {
    ProcessState& state = processState();
    state.managerInstance.reset();
    FREContext expected = ctx;
    state.context.compare_exchange_strong(expected, nullptr);
}

void ExtensionInitializer(void** extensionData, FREContextInitializer* contextInitializer,
                          FREContextFinalizer* contextFinalizer) {
    processState().returnObjects = std::make_shared<ReturnObjects>();
    *extensionData = nullptr;
    *contextInitializer = ContextInitializer;
    *contextFinalizer = ContextFinalizer;
}

void ExtensionFinalizer(void*) {}

}  // namespace

// The library is an object library (extension/CMakeLists.txt): a program that links it gets this
// object file, and with it the registration, although nothing refers to it by name.
FRE_REGISTER_EXTENSION("com.tovik.extensions", ExtensionInitializer, ExtensionFinalizer);

}  // namespace ext::native

#include <exception>
#include <memory>
#include <string>

#include "device/core/Device.h"
#include "device/core/DeviceLog.h"

#include "extension/native/BoardsController.h"
#include "extension/native/ExtensionAdwhirl.h"
#include "extension/native/NativeFunctions.h"
#include "extension/native/NativeState.h"
#include "extension/native/Reminder.h"

// The entry points the runtime finds under the extension's identifier.

namespace ext::native {

namespace {

using Home = NativeState::Home;

void ContextInitializer(void* extensionData, const uint8_t*, FREContext ctx,
                        uint32_t* functionCount, const FRENamedFunction** functions) {
    NativeState& state = NativeState::ofExtensionData(extensionData);
    FRESetContextNativeData(ctx, &state);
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
    state.managerInstance = std::make_unique<ExtensionAdwhirl>(state, ctx);
    *functionCount = static_cast<uint32_t>(state.functions.size());
    *functions = state.functions.data();
}

void ContextFinalizer(FREContext ctx) {
    void* data = nullptr;
    if (FREGetContextNativeData(ctx, &data) != FRE_OK || !data)
        return;
    NativeState& state = NativeState::of(data);
    state.managerInstance.reset();
    FREContext expected = ctx;
    state.context.compare_exchange_strong(expected, nullptr);
}

void ExtensionInitializer(void** extensionData, FREContextInitializer* contextInitializer,
                          FREContextFinalizer* contextFinalizer) {
    auto state = std::make_shared<NativeState>();
    state->functions = functionTable(state.get());
    *extensionData = new Home(std::move(state));
    *contextInitializer = ContextInitializer;
    *contextFinalizer = ContextFinalizer;
}

// Main thread, as the runtime ends: what holds views goes now; threads still running keep their
// share of the rest until they end.
void ExtensionFinalizer(void* extensionData) {
    auto* home = static_cast<Home*>(extensionData);
    (*home)->managerInstance.reset();
    (*home)->presenter.reset();
    delete home;
}

}  // namespace

// The library is an object library (extension/CMakeLists.txt): a program that links it gets this
// object file, and with it the registration, although nothing refers to it by name.
FRE_REGISTER_EXTENSION("com.tovik.extensions", ExtensionInitializer, ExtensionFinalizer);

}  // namespace ext::native

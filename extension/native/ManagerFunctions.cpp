/*
 * Native functions that forward the script side's calls to the manager while it exists, or do
 * nothing. Banner calls run on the main thread with the caller waiting. The manager is checked
 * before the block is queued and again inside it, because it may be gone by then.
 */
#include "device/threads/MainRunLoop.h"
#include "extension/native/FRETypeConversion.h"
#include "extension/native/NativeFunctions.h"
#include "extension/native/NativeState.h"

namespace ext::native {

FREObject initNativeCode(FREContext, void*, uint32_t, FREObject[]) {
    return nullptr;
}

// dispose is called on the caller's thread, and only when a manager is present.
FREObject disposeNativeCode(FREContext, void* functionData, uint32_t, FREObject[]) {
    if (auto& manager = NativeState::of(functionData).managerInstance)
        manager->dispose();
    return nullptr;
}

FREObject setNotShowMoreApps(FREContext, void*, uint32_t, FREObject[]) {
    return nullptr;
}

// The banner work runs on the main thread, and the call returns once it has.
FREObject showAds(FREContext, void* functionData, uint32_t, FREObject[]) {
    NativeState& state = NativeState::of(functionData);
    if (state.managerInstance) {
        dev::MainRunLoop::performOnMainAndWait([&state] {
            if (auto& manager = state.managerInstance)
                manager->ShowAdwhirl();
        });
    }
    return nullptr;
}

FREObject hideAds(FREContext, void* functionData, uint32_t, FREObject[]) {
    NativeState& state = NativeState::of(functionData);
    if (state.managerInstance) {
        dev::MainRunLoop::performOnMainAndWait([&state] {
            if (auto& manager = state.managerInstance)
                manager->HideAdwhirl();
        });
    }
    return nullptr;
}

FREObject rateForGame(FREContext, void* functionData, uint32_t, FREObject[]) {
    auto& manager = NativeState::of(functionData).managerInstance;
    // Without a manager the answer is false.
    return newBool(manager ? manager->showRateAlert() : false);
}

}  // namespace ext::native

#include "device/threads/MainRunLoop.h"
#include "extension/native/FRETypeConversion.h"
#include "extension/native/NativeFunctions.h"
#include "extension/native/ProcessState.h"

namespace ext::native {

FREObject initNativeCode(FREContext, void*, uint32_t, FREObject[]) {
    return nullptr;
}

FREObject disposeNativeCode(FREContext, void*, uint32_t, FREObject[]) {
    if (auto& manager = processState().managerInstance)
        manager->dispose();
    return nullptr;
}

FREObject setNotShowMoreApps(FREContext, void*, uint32_t, FREObject[]) {
    return nullptr;
}

// The banner work runs on the main thread, and the call returns once it has.
FREObject showAds(FREContext, void*, uint32_t, FREObject[]) {
    if (processState().managerInstance) {
        dev::MainRunLoop::performOnMainAndWait([] {
            if (auto& manager = processState().managerInstance)
                manager->ShowAdwhirl();
        });
    }
    return nullptr;
}

FREObject hideAds(FREContext, void*, uint32_t, FREObject[]) {
    if (processState().managerInstance) {
        dev::MainRunLoop::performOnMainAndWait([] {
            if (auto& manager = processState().managerInstance)
                manager->HideAdwhirl();
        });
    }
    return nullptr;
}

FREObject rateForGame(FREContext, void*, uint32_t, FREObject[]) {
    auto& manager = processState().managerInstance;
    return newBool(manager ? manager->showRateAlert() : false);
}

}  // namespace ext::native

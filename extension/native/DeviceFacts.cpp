#include <string>

#include "device/app/Application.h"
#include "device/core/DeviceLog.h"
#include "device/system/SystemInfo.h"
#include "extension/native/FRETypeConversion.h"
#include "extension/native/Language.h"
#include "extension/native/NativeFunctions.h"
#include "extension/native/NativeState.h"

namespace ext::native {

// The user's preferred language; the platform's list is never empty, and an empty one answers
// nothing.
FREObject getDeviceLang(FREContext, void*, uint32_t, FREObject[]) {
    const auto language = preferredLanguage();
    return language ? newString(*language) : nullptr;
}

FREObject appDebug(FREContext, void*, uint32_t argc, FREObject argv[]) {
    if (argc < 1)
        return nullptr;
    if (const auto text = readString(argv[0]))
        dev::log("[Debug] " + *text);
    return nullptr;
}

// Whether an app that opens the URL is installed. Until the server switches the dialogs on,
// the answer is false without asking the platform; a URL that cannot be read answers true.
FREObject isAppOnDevice(FREContext, void* functionData, uint32_t argc, FREObject argv[]) {
    const auto url = argc > 0 ? readString(argv[0]) : std::nullopt;
    if (!url)
        return newBool(true);
    const bool showInner = NativeState::of(functionData).store.bShowInnerMoreApps;
    const bool onDevice = !showInner && dev::Application::shared().canOpenURL(*url);
    dev::log(*url + ":" + (onDevice ? "1" : "0") +
             " ,bShowInnerMoreApps:" + (showInner ? "yes" : "no"));
    return newBool(onDevice);
}

FREObject getAppVersion(FREContext, void*, uint32_t, FREObject[]) {
    const std::string version = dev::bundleShortVersion();
    dev::log("AppVersion:" + version);
    return newString(version);
}

// The whole value is kept for the memory threshold; the script side gets its low 32 bits.
FREObject getDeviceMemory(FREContext, void* functionData, uint32_t, FREObject[]) {
    const std::uint64_t memory = dev::realMemoryAvailable();
    NativeState::of(functionData).screen.deviceMemory = memory;
    dev::log("Device Mem:" + std::to_string(memory));
    return newUint(static_cast<std::uint32_t>(memory));
}

}  // namespace ext::native

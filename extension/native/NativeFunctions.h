#pragma once

#include <cstdint>
#include <vector>

#include "runtime/extension/NativeExtension.h"

namespace ext::native {

// The native functions the script side calls by name, grouped by the file that holds them. Each
// has the interface's signature, and its function data is the runtime's NativeState; none lets an
// exception out (the table guards them).
#define BMX_NATIVE_FUNCTION(name) \
    FREObject name(FREContext ctx, void* functionData, uint32_t argc, FREObject argv[])

// ManagerFunctions.cpp: the manager's life and the calls forwarded to it.
BMX_NATIVE_FUNCTION(initNativeCode);
BMX_NATIVE_FUNCTION(disposeNativeCode);
BMX_NATIVE_FUNCTION(setNotShowMoreApps);
BMX_NATIVE_FUNCTION(showAds);
BMX_NATIVE_FUNCTION(hideAds);
BMX_NATIVE_FUNCTION(rateForGame);

// GameCenterFunctions.cpp
BMX_NATIVE_FUNCTION(isSupported);
BMX_NATIVE_FUNCTION(authenticateLocalPlayer);
BMX_NATIVE_FUNCTION(getLocalPlayer);
BMX_NATIVE_FUNCTION(reportScore);
BMX_NATIVE_FUNCTION(reportAchievement);
BMX_NATIVE_FUNCTION(showStandardLeaderboard);
BMX_NATIVE_FUNCTION(showStandardLeaderboardWithCategory);
BMX_NATIVE_FUNCTION(showStandardLeaderboardWithTimescope);
BMX_NATIVE_FUNCTION(showStandardLeaderboardWithCategoryAndTimescope);
BMX_NATIVE_FUNCTION(showStandardAchievements);
BMX_NATIVE_FUNCTION(getLocalPlayerFriends);
BMX_NATIVE_FUNCTION(getLocalPlayerScore);
BMX_NATIVE_FUNCTION(getLeaderboard);
BMX_NATIVE_FUNCTION(getStoredLeaderboard);
BMX_NATIVE_FUNCTION(getStoredLocalPlayerScore);
BMX_NATIVE_FUNCTION(getStoredPlayers);

// Resolution.cpp
BMX_NATIVE_FUNCTION(setResolution);
// PopWindow.cpp
BMX_NATIVE_FUNCTION(popWindow);

// DeviceFacts.cpp
BMX_NATIVE_FUNCTION(getDeviceLang);
BMX_NATIVE_FUNCTION(appDebug);
BMX_NATIVE_FUNCTION(isAppOnDevice);
BMX_NATIVE_FUNCTION(getAppVersion);
BMX_NATIVE_FUNCTION(getDeviceMemory);

#undef BMX_NATIVE_FUNCTION

// The 29 entries in the order the script side's interface fixes, each with `functionData` (the
// native side's state of the runtime).
std::vector<FRENamedFunction> functionTable(void* functionData);

}  // namespace ext::native

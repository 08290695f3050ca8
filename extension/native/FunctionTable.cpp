/*
 * Builds the table through which the runtime finds native functions by name. Each function is
 * wrapped so that an exception turns into one log line and a null result. The 29 entries are fixed
 * at compile time. functionTable copies them and gives every copy the same functionData, which the
 * functions later turn back into their NativeState.
 */
#include <exception>
#include <string>
#include <vector>

#include "device/core/DeviceLog.h"
#include "extension/native/NativeFunctions.h"

namespace ext::native {

namespace {

// No error crosses the C boundary: a native function that fails answers nothing, and the
// failure is one line in the device log.
template <FREFunction function>
FREObject guarded(FREContext ctx, void* functionData, uint32_t argc, FREObject argv[]) noexcept {
    // An exception leaving this noexcept function would call std::terminate, so every throw is
    // caught here.
    try {
        return function(ctx, functionData, argc, argv);
    } catch (const std::exception& e) {
        // Building or writing the log line can throw in turn, for example on allocation, so that
        // is caught and dropped too.
        try {
            dev::log(std::string("native function failed: ") + e.what());
        } catch (...) {
        }
    } catch (...) {
    }
    return nullptr;
}

// #name supplies both the exported name and the function to wrap, so the two cannot drift apart.
// Function data stays null here and is filled in by functionTable.
#define BMX_ENTRY(name) \
    { reinterpret_cast<const uint8_t*>(#name), nullptr, guarded<name> }

const FRENamedFunction table[] = {
    BMX_ENTRY(initNativeCode),
    BMX_ENTRY(disposeNativeCode),
    BMX_ENTRY(isSupported),
    BMX_ENTRY(authenticateLocalPlayer),
    BMX_ENTRY(getLocalPlayer),
    BMX_ENTRY(reportScore),
    BMX_ENTRY(reportAchievement),
    BMX_ENTRY(showStandardLeaderboard),
    BMX_ENTRY(showStandardLeaderboardWithCategory),
    BMX_ENTRY(showStandardLeaderboardWithTimescope),
    BMX_ENTRY(showStandardLeaderboardWithCategoryAndTimescope),
    BMX_ENTRY(showStandardAchievements),
    BMX_ENTRY(getLocalPlayerFriends),
    BMX_ENTRY(getLocalPlayerScore),
    BMX_ENTRY(getLeaderboard),
    BMX_ENTRY(getStoredLeaderboard),
    BMX_ENTRY(getStoredLocalPlayerScore),
    BMX_ENTRY(getStoredPlayers),
    BMX_ENTRY(setNotShowMoreApps),
    BMX_ENTRY(showAds),
    BMX_ENTRY(hideAds),
    BMX_ENTRY(rateForGame),
    BMX_ENTRY(setResolution),
    BMX_ENTRY(popWindow),
    BMX_ENTRY(getDeviceLang),
    BMX_ENTRY(appDebug),
    BMX_ENTRY(isAppOnDevice),
    BMX_ENTRY(getAppVersion),
    BMX_ENTRY(getDeviceMemory),
};

#undef BMX_ENTRY

// Adding or removing an entry breaks the build until this count is changed to match.
static_assert(std::size(table) == 29);

}  // namespace

std::vector<FRENamedFunction> functionTable(void* functionData) {
    // Works on a copy, so the static table is never changed and each caller gets its own vector.
    std::vector<FRENamedFunction> made(std::begin(table), std::end(table));
    for (FRENamedFunction& entry : made)
        entry.functionData = functionData;
    return made;
}

}  // namespace ext::native

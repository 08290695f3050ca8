#include "extension/native/NativeFunctions.h"

// The Game Center functions are in the table so that the script side finds every name; until the
// game service is connected they answer nothing and send no level.

namespace ext::native {

#define BMX_NOT_CONNECTED(name)                                \
    FREObject name(FREContext, void*, uint32_t, FREObject[]) { \
        return nullptr;                                        \
    }

BMX_NOT_CONNECTED(isSupported)
BMX_NOT_CONNECTED(authenticateLocalPlayer)
BMX_NOT_CONNECTED(getLocalPlayer)
BMX_NOT_CONNECTED(reportScore)
BMX_NOT_CONNECTED(reportAchievement)
BMX_NOT_CONNECTED(showStandardLeaderboard)
BMX_NOT_CONNECTED(showStandardLeaderboardWithCategory)
BMX_NOT_CONNECTED(showStandardLeaderboardWithTimescope)
BMX_NOT_CONNECTED(showStandardLeaderboardWithCategoryAndTimescope)
BMX_NOT_CONNECTED(showStandardAchievements)
BMX_NOT_CONNECTED(getLocalPlayerFriends)
BMX_NOT_CONNECTED(getLocalPlayerScore)
BMX_NOT_CONNECTED(getLeaderboard)
BMX_NOT_CONNECTED(getStoredLeaderboard)
BMX_NOT_CONNECTED(getStoredLocalPlayerScore)
BMX_NOT_CONNECTED(getStoredPlayers)

#undef BMX_NOT_CONNECTED

}  // namespace ext::native

#include "extension/native/NativeFunctions.h"

// The standard leaderboard and achievement screens.

namespace ext::native {

#define BMX_NOT_CONNECTED(name)                                \
    FREObject name(FREContext, void*, uint32_t, FREObject[]) { \
        return nullptr;                                        \
    }

BMX_NOT_CONNECTED(showStandardLeaderboard)
BMX_NOT_CONNECTED(showStandardLeaderboardWithCategory)
BMX_NOT_CONNECTED(showStandardLeaderboardWithTimescope)
BMX_NOT_CONNECTED(showStandardLeaderboardWithCategoryAndTimescope)
BMX_NOT_CONNECTED(showStandardAchievements)

#undef BMX_NOT_CONNECTED

}  // namespace ext::native

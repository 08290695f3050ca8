/*
 * Script-callable functions that open the standard leaderboard and achievement screens. Each one
 * reads its arguments, builds a boards controller from the shared native state and the calling
 * context, and asks it to display one screen. Every function returns null to the script, and a
 * missing or unreadable argument opens nothing and reports nothing.
 */
#include <string>

#include "extension/native/BoardsController.h"
#include "extension/native/FRETypeConversion.h"
#include "extension/native/NativeFunctions.h"
#include "extension/native/NativeState.h"

// The standard leaderboard and achievement screens. Neither support nor sign-in is tested here:
// the script side decides when to ask.

namespace ext::native {

// Any arguments passed in are ignored.
FREObject showStandardLeaderboard(FREContext ctx, void* functionData, uint32_t, FREObject[]) {
    createBoardsController(NativeState::of(functionData), ctx).displayLeaderboard();
    return nullptr;
}

FREObject showStandardLeaderboardWithCategory(FREContext ctx, void* functionData, uint32_t argc,
                                              FREObject argv[]) {
    std::string category;
    // The argc test comes first, so argv[0] is never read when the script passed nothing.
    if (argc < 1 || FREGetObjectAsString(argv[0], category) != FRE_OK)
        return nullptr;
    createBoardsController(NativeState::of(functionData), ctx)
        .displayLeaderboardWithCategory(category);
    return nullptr;
}

FREObject showStandardLeaderboardWithTimescope(FREContext ctx, void* functionData, uint32_t argc,
                                               FREObject argv[]) {
    std::int32_t timeScope = 0;
    if (argc < 1 || FREGetObjectAsInt32(argv[0], &timeScope) != FRE_OK)
        return nullptr;
    createBoardsController(NativeState::of(functionData), ctx)
        .displayLeaderboardWithTimescope(timeScope);
    return nullptr;
}

FREObject showStandardLeaderboardWithCategoryAndTimescope(FREContext ctx, void* functionData,
                                                          uint32_t argc, FREObject argv[]) {
    std::string category;
    std::int32_t timeScope = 0;
    // The string is read before the integer, and the short-circuit stops at the first failure, so
    // a bad category skips the time-scope read.
    if (argc < 2 || FREGetObjectAsString(argv[0], category) != FRE_OK ||
        FREGetObjectAsInt32(argv[1], &timeScope) != FRE_OK)
        return nullptr;
    createBoardsController(NativeState::of(functionData), ctx)
        .displayLeaderboardWithCategoryAndTimescope(category, timeScope);
    return nullptr;
}

FREObject showStandardAchievements(FREContext ctx, void* functionData, uint32_t, FREObject[]) {
    createBoardsController(NativeState::of(functionData), ctx).displayAchievements();
    return nullptr;
}

}  // namespace ext::native

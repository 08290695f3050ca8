/*
 * Compile-time C strings shared by the facade: status level names that native code sends, followed
 * by three readable error messages. As constexpr pointers they add no storage or start-up work,
 * and the struct's only function is a dummy that writes a trace line. Renaming a level here
 * changes the text that the facade looks for, so it must stay in step with what native code sends.
 */
#pragma once

namespace ext {

// Status levels the facade reacts to, and the texts of its errors. Used only by the facade.
struct InternalMessages {
    static constexpr const char* haveDoRated = "haveDoRated";
    static constexpr const char* notAuthenticated = "NotAuthenticated";
    static constexpr const char* localPlayerAuthenticated = "LocalPlayerAuthenticated";
    static constexpr const char* localPlayerNotAuthenticated = "LocalPlayerNotAuthenticated";
    static constexpr const char* scoreReported = "ScoreReported";
    static constexpr const char* scoreNotReported = "ScoreNotReported";
    static constexpr const char* achievementReported = "AchievementReported";
    static constexpr const char* achievementNotReported = "AchievementNotReported";
    static constexpr const char* loadFriendsComplete = "LoadFriendsComplete";
    static constexpr const char* loadFriendsFailed = "LoadFriendsFailed";
    static constexpr const char* loadLocalPlayerScoreComplete = "LoadLocalPlayerScoreComplete";
    static constexpr const char* loadLocalPlayerScoreFailed = "LoadLocalPlayerScoreFailed";
    static constexpr const char* loadLeaderboardComplete = "LoadLeaderboardComplete";
    static constexpr const char* loadLeaderboardFailed = "LoadLeaderboardFailed";
    static constexpr const char* gameCenterViewRemoved = "GameCenterViewRemoved";
    // The last three are sentences for error messages, not level names.
    static constexpr const char* notSupportedError = "Game Kit is not supported on this device.";
    static constexpr const char* authenticationNotAttempted =
        "You must call authenticateLocalPlayer to get the local player's Game Kit credentials.";
    static constexpr const char* notAuthenticatedError =
        "The local player is not authenticated on Game Kit.";

    static void dummy();
};

}  // namespace ext

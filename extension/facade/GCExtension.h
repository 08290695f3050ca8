#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "extension/facade/GCLocalPlayer.h"
#include "extension/signals/Signal.h"
#include "runtime/events/Event.h"
#include "runtime/events/Function.h"
#include "runtime/events/Listener.h"
#include "runtime/extension/ExtensionContext.h"

namespace ext {

// The game's one door to the device extension: static members only. It opens the extension
// context, calls its native functions by name, and turns the native side's status levels into
// Game Center state and signals. Everything runs on the main thread.
//
// Optional strings stand for the language's nullable String: std::nullopt is null.
class GCExtension {
  public:
    using OptString = std::optional<std::string>;

    GCExtension() = delete;

    // Dispatched for the status levels of the same names (see handleStatusEvent).
    static inline Signal localPlayerAuthenticated;
    static inline Signal localPlayerNotAuthenticated;
    static inline Signal localPlayerFriendsLoadComplete{{ValueClass::of("Array")}};
    static inline Signal localPlayerFriendsLoadFailed;
    static inline Signal leaderboardLoadComplete{
        {ValueClass::of("com.tovik.extensions.GCLeaderboard")}};
    static inline Signal leaderboardLoadFailed;
    static inline Signal localPlayerScoreLoadComplete{
        {ValueClass::of("com.tovik.extensions.GCLeaderboard")}};
    static inline Signal localPlayerScoreLoadFailed;
    static inline Signal localPlayerScoreReported;
    static inline Signal localPlayerScoreReportFailed;
    static inline Signal localPlayerAchievementReported;
    static inline Signal localPlayerAchievementReportFailed;
    static inline Signal gameCenterViewRemoved;

    // An authentication request is outstanding.
    static inline bool isAuthenticating = false;

    // Opens the context once (until dispose) and starts listening to it and to activation.
    static void init();
    static void dispose();
    static void dummy();

    // The game's handler of status levels, called with the level String; null removes it.
    static void setStatusEventHandle(rt::Function eventHandle = nullptr);
    static std::shared_ptr<rt::ExtensionContext> getContext();

    // Asked of the native side once per runtime.
    static bool isSupported();
    static bool isAuthenticated();
    // Fetched once after each authentication answer.
    static std::shared_ptr<GCLocalPlayer> localPlayer();

    static void authenticateLocalPlayer();
    static void reportScore(const std::string& category, std::int32_t value);
    static void reportAchievement(const std::string& category, double value);
    static void showStandardLeaderboard(const std::string& category = "",
                                        std::int32_t timeScope = -1);
    static void showStandardAchievements();
    static void getLocalPlayerFriends();
    static void getLocalPlayerScore(const std::string& category, std::int32_t playerScope = 0,
                                    std::int32_t timeScope = 2);
    static void getLeaderboard(const std::string& category, std::int32_t playerScope = 0,
                               std::int32_t timeScope = 2, std::int32_t rangeStart = 1,
                               std::int32_t rangeLength = 25);

    // Device facts, with their answers without a context.
    static OptString getLang();                                      // "en"
    static OptString getAppVersion();                                // "1.0"
    static bool isAppOnDevice(const OptString& url = std::nullopt);  // true
    static void appDebug(const OptString& info = std::nullopt);
    static std::uint32_t getMemory();  // 0

    static void popWindow(const OptString& title = std::nullopt,
                          const OptString& content = std::nullopt,
                          const OptString& ok = std::nullopt,
                          const OptString& cancel = std::nullopt,
                          const OptString& url = std::nullopt,
                          const OptString& action = std::nullopt);
    // Offers the rating prompt unless the named save object records that the user has rated.
    static void rateForGame(const OptString& sofile = std::nullopt);
    static void setResolution(std::uint32_t w, std::uint32_t h);
    static void showAds();
    static void hideAds();

    // The first use of the class in the current runtime runs its class initializer: every static
    // member back to its start (no context, no handler, no authentication state, the
    // once-per-runtime isSupported answer not asked yet, no signal listeners). Every static
    // function above calls it first; code that reads a static member before calling any of them
    // calls it itself.
    static void ensureClassInitialized();

  private:
    // Names of the native functions.
    static constexpr const char* initNativeCode = "initNativeCode";
    static constexpr const char* disposeNativeCode = "disposeNativeCode";
    static constexpr const char* isSupportedCode = "isSupported";
    static constexpr const char* authenticateLocalPlayerCode = "authenticateLocalPlayer";
    static constexpr const char* getLocalPlayerCode = "getLocalPlayer";
    static constexpr const char* reportScoreCode = "reportScore";
    static constexpr const char* reportAchievementCode = "reportAchievement";
    static constexpr const char* showStandardLeaderboardCode = "showStandardLeaderboard";
    static constexpr const char* showStandardLeaderboardWithCategoryCode =
        "showStandardLeaderboardWithCategory";
    static constexpr const char* showStandardLeaderboardWithTimescopeCode =
        "showStandardLeaderboardWithTimescope";
    static constexpr const char* showStandardLeaderboardWithCategoryAndTimescopeCode =
        "showStandardLeaderboardWithCategoryAndTimescope";
    static constexpr const char* showStandardAchievementsCode = "showStandardAchievements";
    static constexpr const char* getLocalPlayerFriendsCode = "getLocalPlayerFriends";
    static constexpr const char* getLocalPlayerScoreCode = "getLocalPlayerScore";
    static constexpr const char* getLeaderboardCode = "getLeaderboard";
    static constexpr const char* getStoredLeaderboardCode = "getStoredLeaderboard";
    static constexpr const char* getStoredLocalPlayerScoreCode = "getStoredLocalPlayerScore";
    static constexpr const char* getStoredPlayersCode = "getStoredPlayers";
    static constexpr const char* popWindowCode = "popWindow";
    static constexpr const char* getDeviceLangCode = "getDeviceLang";
    static constexpr const char* rateForGameCode = "rateForGame";
    static constexpr const char* setResolutionCode = "setResolution";
    static constexpr const char* showAdsCode = "showAds";
    static constexpr const char* hideAdsCode = "hideAds";
    static constexpr const char* getDeviceMemCode = "getDeviceMemory";

    static void classInitializer();
    // Takes every listener off every signal of the facade.
    static void removeSignalListeners();
    static void handleStatusEvent(rt::Event& event);
    static void assertIsSupported();
    static void assertIsAuthenticatedTested();
    static void assertIsAuthenticated();
    // Runs the checks of a Game Center operation; true when the call may be made.
    static bool gameCenterReady();
    static rt::Value getStoredLeaderboard(const std::string& key);
    static rt::Value getReturnedLocalPlayerScore(const std::string& key);
    static rt::Value getReturnedPlayers(const std::string& key);
    static void appActiveHandler(rt::Event& event);
    static void appDeactiveHandler(rt::Event& event);
    // The context, or the runtime's null-object error when there is none.
    static rt::ExtensionContext& context();
    static rt::Value callNative(const std::string& name, const std::vector<rt::Value>& args = {});

    static inline OptString _shareobjectFile;
    static inline bool _isSupported = false;
    static inline bool _isSupportedTested = false;
    static inline bool _isAuthenticated = false;
    static inline bool _isAuthenticatedTested = false;
    static inline std::shared_ptr<GCLocalPlayer> _localPlayer;
    static inline bool _localPlayerTested = false;
    static inline std::shared_ptr<rt::ExtensionContext> extensionContext;
    static inline bool initialised = false;
    static inline rt::Function statusEventHandle;

    // The listeners as registered, so that the same ones can be removed.
    static inline const rt::Listener statusListener{&GCExtension::handleStatusEvent};
    static inline const rt::Listener activateListener{&GCExtension::appActiveHandler};
    static inline const rt::Listener deactivateListener{&GCExtension::appDeactiveHandler};
};

}  // namespace ext

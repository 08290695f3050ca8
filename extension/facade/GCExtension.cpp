/*
 * A static facade over a native extension context for player, score, leaderboard, rating, ads and
 * device calls. init makes the context, runs the native init and hooks the status and app
 * activate/deactivate listeners. Native answers come back as status levels to handleStatusEvent,
 * which updates authentication state, records a rating and turns load results into signal
 * dispatches, fetching their payload from native by the event's code. Each public entry first runs
 * ensureClassInitialized, which resets all static state once. Player calls throw unless supported
 * and authenticated; device and ads calls do nothing, or return fixed values, without a context.
 */
#include "extension/facade/GCExtension.h"

#include "extension/facade/GCAchievement.h"
#include "extension/facade/GCLeaderboard.h"
#include "extension/facade/GCLeaderboardPlayerScope.h"
#include "extension/facade/GCLeaderboardTimeScope.h"
#include "extension/facade/GCPlayer.h"
#include "extension/facade/GCScore.h"
#include "extension/facade/InternalMessages.h"
#include "extension/facade/RecordFields.h"
#include "runtime/core/Errors.h"
#include "runtime/core/Trace.h"
#include "runtime/display/RuntimeClasses.h"
#include "runtime/events/StatusEvent.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/NativeApplication.h"

namespace ext {

namespace {

constexpr const char* EXTENSION_ID = "com.tovik.extensions";

// Native code builds the records by class name, so every record class is defined before the
// first context exists.
void defineRecordClasses() {
    // A function-local static, so the record classes are defined once per process, across any
    // number of dispose and init calls.
    static const bool defined = [] {
        GCPlayer::define();
        GCLocalPlayer::define();
        GCScore::define();
        GCLeaderboard::define();
        return true;
    }();
    (void)defined;
}

rt::Value nullable(const GCExtension::OptString& text) {
    // An absent string reaches native as null, not as an empty string.
    return text ? rt::Value(*text) : rt::Value::null();
}

// The "as" conversions of native answers.
GCExtension::OptString asString(const rt::Value& v) {
    // Anything but a string, null included, reads as no answer.
    if (!v.isString())
        return std::nullopt;
    return v.asString();
}

bool asBoolean(const rt::Value& v) {
    // Only a real boolean true counts; a truthy number or string gives false.
    return v.isBoolean() && v.asBoolean();
}

std::uint32_t asUint(const rt::Value& v) {
    if (!v.isNumber())
        return 0;
    double d = v.toNumber();
    // Only whole numbers from 0 to 4294967295 pass; e.g. 3.5, -1, NaN or 4294967296 all give 0.
    return d >= 0 && d <= 4294967295.0 && static_cast<double>(static_cast<std::uint32_t>(d)) == d
               ? static_cast<std::uint32_t>(d)
               : 0;
}

rt::Value asRecord(const rt::Value& v, const char* className) {
    return records::isA(v, className) ? v : rt::Value::null();
}

rt::Value asArray(const rt::Value& v) {
    // The class name must be exactly "Array", so values of other array classes are refused.
    return v.isArray() && v.className() == "Array" ? v : rt::Value::null();
}

}  // namespace

rt::ExtensionContext& GCExtension::context() {
    // Before init or after dispose, every native call throws the runtime's null-reference error
    // #1009.
    if (!extensionContext) {
        throw rt::TypeError(
            "Error #1009: Cannot access a property or method of a null object "
            "reference.",
            1009);
    }
    return *extensionContext;
}

rt::Value GCExtension::callNative(const std::string& name, const std::vector<rt::Value>& args) {
    return context().call(name, args);
}

void GCExtension::init() {
    ensureClassInitialized();
    // A repeated init does nothing until dispose clears the flag.
    if (initialised)
        return;
    initialised = true;
    defineRecordClasses();
    extensionContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, std::nullopt);
    callNative(initNativeCode);
    extensionContext->addEventListener(rt::StatusEvent::STATUS, statusListener);
    const auto& application = rt::NativeApplication::nativeApplication();
    application->addEventListener(rt::Event::ACTIVATE, activateListener);
    application->addEventListener(rt::Event::DEACTIVATE, deactivateListener);
}

void GCExtension::dispose() {
    ensureClassInitialized();
    // Native dispose runs only while a context exists; listener removal and the flag reset happen
    // in any case, so a second dispose only removes listeners again.
    if (extensionContext) {
        callNative(disposeNativeCode);
        extensionContext->dispose();
        extensionContext = nullptr;
    }
    // Every signal loses its listeners, so callers must subscribe again after a new init.
    removeSignalListeners();
    const auto& application = rt::NativeApplication::nativeApplication();
    application->removeEventListener(rt::Event::ACTIVATE, activateListener);
    application->removeEventListener(rt::Event::DEACTIVATE, deactivateListener);
    initialised = false;
}

// Touches every facade class and defines the record classes without needing a context.
void GCExtension::dummy() {
    ensureClassInitialized();
    defineRecordClasses();
    InternalMessages::dummy();
    GCPlayer::dummy();
    GCLocalPlayer::dummy();
    GCScore::dummy();
    GCAchievement::dummy();
    GCLeaderboard::dummy();
    GCLeaderboardPlayerScope::dummy();
    GCLeaderboardTimeScope::dummy();
    rt::trace("GCExtension dummy()");
}

void GCExtension::setStatusEventHandle(rt::Function eventHandle) {
    ensureClassInitialized();
    statusEventHandle = std::move(eventHandle);
}

void GCExtension::handleStatusEvent(rt::Event& event) {
    const auto& status = static_cast<const rt::StatusEvent&>(event);
    const std::string level = status.level();
    rt::trace("internal event " + level);
    // The raw level reaches the user's handle before it is interpreted, for every level, known or
    // not.
    if (statusEventHandle)
        statusEventHandle.call(level);

    if (level == InternalMessages::haveDoRated) {
        // Without a file named by an earlier rateForGame, there is nowhere to record the rating.
        if (!_shareobjectFile)
            return;
        auto saved = rt::SharedObject::getLocal(*_shareobjectFile);
        saved->data().set("rated", true);
        try {
            saved->flush(10000);
        } catch (const std::exception&) {
            // The flag may then be lost for the next run; nothing else depends on it.
        }
    } else if (level == InternalMessages::notAuthenticated) {
        // Thrown from the event handler, so it surfaces in the event's dispatch and not at any
        // caller of this class.
        throw rt::Error(InternalMessages::notAuthenticatedError);
    } else if (level == InternalMessages::localPlayerAuthenticated) {
        // An authentication answer clears the in-progress flag, records the result and makes
        // localPlayer fetch the player again.
        isAuthenticating = false;
        _isAuthenticated = true;
        _isAuthenticatedTested = true;
        _localPlayerTested = false;
        localPlayerAuthenticated.dispatch({});
    } else if (level == InternalMessages::localPlayerNotAuthenticated) {
        isAuthenticating = false;
        _isAuthenticated = false;
        _isAuthenticatedTested = true;
        _localPlayerTested = false;
        localPlayerNotAuthenticated.dispatch({});
    } else if (level == InternalMessages::scoreReported) {
        localPlayerScoreReported.dispatch({});
    } else if (level == InternalMessages::scoreNotReported) {
        localPlayerScoreReportFailed.dispatch({});
    } else if (level == InternalMessages::achievementReported) {
        localPlayerAchievementReported.dispatch({});
    } else if (level == InternalMessages::achievementNotReported) {
        localPlayerAchievementReportFailed.dispatch({});
    } else if (level == InternalMessages::loadFriendsFailed) {
        localPlayerFriendsLoadFailed.dispatch({});
    } else if (level == InternalMessages::loadLocalPlayerScoreFailed) {
        localPlayerScoreLoadFailed.dispatch({});
    } else if (level == InternalMessages::loadLeaderboardFailed) {
        leaderboardLoadFailed.dispatch({});
    } else if (level == InternalMessages::gameCenterViewRemoved) {
        gameCenterViewRemoved.dispatch({});
    } else if (level == InternalMessages::loadFriendsComplete) {
        // The status code is the key native stored the result under; a missing result, or one of
        // the wrong type, counts as a failure.
        rt::Value players = getReturnedPlayers(status.code());
        if (!players.isNull()) {
            localPlayerFriendsLoadComplete.dispatch({players});
        } else {
            localPlayerFriendsLoadFailed.dispatch({});
        }
    } else if (level == InternalMessages::loadLocalPlayerScoreComplete) {
        rt::Value board = getReturnedLocalPlayerScore(status.code());
        if (!board.isNull()) {
            localPlayerScoreLoadComplete.dispatch({board});
        } else {
            localPlayerScoreLoadFailed.dispatch({});
        }
    } else if (level == InternalMessages::loadLeaderboardComplete) {
        // The same key lookup as for friends, checked against the leaderboard record class.
        rt::Value board = getStoredLeaderboard(status.code());
        if (!board.isNull()) {
            leaderboardLoadComplete.dispatch({board});
        } else {
            leaderboardLoadFailed.dispatch({});
        }
    }
}

bool GCExtension::isSupported() {
    ensureClassInitialized();
    // Asked once per class initialization, and the answer, false included, is cached; init runs
    // first so a context exists.
    if (!_isSupportedTested) {
        _isSupportedTested = true;
        init();
        _isSupported = asBoolean(callNative(isSupportedCode));
    }
    return _isSupported;
}

void GCExtension::assertIsSupported() {
    if (!isSupported())
        throw rt::Error(InternalMessages::notSupportedError);
}

// The checks chain: supported, then an authentication answer has arrived, then it was positive;
// each step throws its own error.
void GCExtension::assertIsAuthenticatedTested() {
    assertIsSupported();
    if (!_isAuthenticatedTested)
        throw rt::Error(InternalMessages::authenticationNotAttempted);
}

void GCExtension::assertIsAuthenticated() {
    assertIsAuthenticatedTested();
    if (!_isAuthenticated)
        throw rt::Error(InternalMessages::notAuthenticatedError);
}

std::shared_ptr<GCLocalPlayer> GCExtension::localPlayer() {
    ensureClassInitialized();
    assertIsAuthenticatedTested();
    // Fetched from native at most once after each authentication answer, and only while
    // authenticated.
    if (_isAuthenticated && !_localPlayerTested) {
        _localPlayerTested = true;
        _localPlayer = GCLocalPlayer::fromValue(callNative(getLocalPlayerCode));
    }
    return _localPlayer;
}

bool GCExtension::gameCenterReady() {
    assertIsAuthenticated();
    // Throws unless supported and authenticated; false when native gave no player, and the callers
    // below then skip their native call silently.
    return localPlayer() != nullptr;
}

void GCExtension::authenticateLocalPlayer() {
    ensureClassInitialized();
    assertIsSupported();
    // The flag is cleared by the answer's status event, not here.
    isAuthenticating = true;
    callNative(authenticateLocalPlayerCode);
}

void GCExtension::reportScore(const std::string& category, std::int32_t value) {
    ensureClassInitialized();
    if (gameCenterReady())
        callNative(reportScoreCode, {category, value});
}

void GCExtension::reportAchievement(const std::string& category, double value) {
    ensureClassInitialized();
    if (gameCenterReady())
        callNative(reportAchievementCode, {category, value});
}

void GCExtension::showStandardLeaderboard(const std::string& category, std::int32_t timeScope) {
    ensureClassInitialized();
    if (!gameCenterReady())
        return;
    // An empty category and a time scope of -1 each mean "not given", so the four combinations
    // pick four native calls.
    if (category.empty()) {
        if (timeScope == -1) {
            callNative(showStandardLeaderboardCode);
        } else {
            callNative(showStandardLeaderboardWithTimescopeCode, {timeScope});
        }
    } else if (timeScope == -1) {
        callNative(showStandardLeaderboardWithCategoryCode, {category});
    } else {
        callNative(showStandardLeaderboardWithCategoryAndTimescopeCode, {category, timeScope});
    }
}

void GCExtension::showStandardAchievements() {
    ensureClassInitialized();
    if (gameCenterReady())
        callNative(showStandardAchievementsCode);
}

void GCExtension::getLocalPlayerFriends() {
    ensureClassInitialized();
    if (gameCenterReady())
        callNative(getLocalPlayerFriendsCode);
}

void GCExtension::getLocalPlayerScore(const std::string& category, std::int32_t playerScope,
                                      std::int32_t timeScope) {
    ensureClassInitialized();
    if (gameCenterReady()) {
        callNative(getLocalPlayerScoreCode, {category, playerScope, timeScope});
    }
}

void GCExtension::getLeaderboard(const std::string& category, std::int32_t playerScope,
                                 std::int32_t timeScope, std::int32_t rangeStart,
                                 std::int32_t rangeLength) {
    ensureClassInitialized();
    if (gameCenterReady()) {
        callNative(getLeaderboardCode, {category, playerScope, timeScope, rangeStart, rangeLength});
    }
}

rt::Value GCExtension::getStoredLeaderboard(const std::string& key) {
    return asRecord(callNative(getStoredLeaderboardCode, {key}), GCLeaderboard::CLASS_NAME);
}

rt::Value GCExtension::getReturnedLocalPlayerScore(const std::string& key) {
    return asRecord(callNative(getStoredLocalPlayerScoreCode, {key}), GCLeaderboard::CLASS_NAME);
}

rt::Value GCExtension::getReturnedPlayers(const std::string& key) {
    return asArray(callNative(getStoredPlayersCode, {key}));
}

GCExtension::OptString GCExtension::getLang() {
    ensureClassInitialized();
    // Without a context this answers "en"; with one, a non-string answer gives no value.
    if (!extensionContext)
        return "en";
    return asString(callNative(getDeviceLangCode));
}

GCExtension::OptString GCExtension::getAppVersion() {
    ensureClassInitialized();
    if (!extensionContext)
        return "1.0";
    return asString(callNative("getAppVersion"));
}

bool GCExtension::isAppOnDevice(const OptString& url) {
    ensureClassInitialized();
    // Without a context or a URL this answers true, as if the app were installed.
    if (!extensionContext || !url || url->empty())
        return true;
    return asBoolean(callNative("isAppOnDevice", {*url}));
}

void GCExtension::appDebug(const OptString& info) {
    ensureClassInitialized();
    if (extensionContext && info && !info->empty())
        callNative("appDebug", {*info});
}

std::uint32_t GCExtension::getMemory() {
    ensureClassInitialized();
    if (!extensionContext)
        return 0;
    // Native answers that are not whole numbers in range give 0.
    return asUint(callNative(getDeviceMemCode));
}

void GCExtension::popWindow(const OptString& title, const OptString& content, const OptString& ok,
                            const OptString& cancel, const OptString& url,
                            const OptString& action) {
    ensureClassInitialized();
    if (!extensionContext)
        return;
    // The five texts always go, as null when absent; action is appended only when given, so native
    // sees five or six arguments.
    std::vector<rt::Value> args = {nullable(title), nullable(content), nullable(ok),
                                   nullable(cancel), nullable(url)};
    if (action)
        args.push_back(*action);
    callNative(popWindowCode, args);
}

void GCExtension::rateForGame(const OptString& sofile) {
    ensureClassInitialized();
    if (!extensionContext || !sofile)
        return;
    // Kept so that handleStatusEvent can mark the rating in this file once native reports it.
    _shareobjectFile = sofile;
    rt::Value rated = rt::SharedObject::getLocal(*sofile)->data().get("rated");
    // If the file already holds a value loosely equal to true, native is not asked to rate again.
    if (!rated.isNullish() && rated.looseEquals(rt::Value(true)))
        return;
    callNative(rateForGameCode);
}

void GCExtension::setResolution(std::uint32_t w, std::uint32_t h) {
    ensureClassInitialized();
    if (extensionContext)
        callNative(setResolutionCode, {w, h});
}

void GCExtension::showAds() {
    ensureClassInitialized();
    if (extensionContext)
        callNative(showAdsCode);
}

void GCExtension::hideAds() {
    ensureClassInitialized();
    if (extensionContext)
        callNative(hideAdsCode);
}

// Ads show before the handle hears of activation; on deactivation the handle hears first and ads
// hide after.
void GCExtension::appActiveHandler(rt::Event&) {
    showAds();
    if (statusEventHandle)
        statusEventHandle.call("appActive");
}

void GCExtension::appDeactiveHandler(rt::Event&) {
    if (statusEventHandle)
        statusEventHandle.call("appDeactive");
    hideAds();
}

std::shared_ptr<rt::ExtensionContext> GCExtension::getContext() {
    ensureClassInitialized();
    return extensionContext;
}

bool GCExtension::isAuthenticated() {
    ensureClassInitialized();
    return _isAuthenticated;
}

void GCExtension::removeSignalListeners() {
    for (Signal* signal :
         {&localPlayerAuthenticated, &localPlayerNotAuthenticated, &localPlayerFriendsLoadComplete,
          &localPlayerFriendsLoadFailed, &leaderboardLoadComplete, &leaderboardLoadFailed,
          &localPlayerScoreLoadComplete, &localPlayerScoreLoadFailed, &localPlayerScoreReported,
          &localPlayerScoreReportFailed, &localPlayerAchievementReported,
          &localPlayerAchievementReportFailed, &gameCenterViewRemoved}) {
        signal->removeAll();
    }
}

void GCExtension::ensureClassInitialized() {
    // classInitializer runs only the first time this name meets the class registry, so every entry
    // point can call this.
    rt::classRegistry().initializeOnce("com.tovik.extensions.GCExtension", classInitializer);
}

void GCExtension::classInitializer() {
    // A context left from an earlier runtime was disposed when that runtime ended; it is only
    // let go here, without calling its native side.
    extensionContext = nullptr;
    // Emptied so that listeners from an earlier run never hear the new one.
    removeSignalListeners();
    initialised = false;
    _shareobjectFile = std::nullopt;
    isAuthenticating = false;
    _isSupported = false;
    _isSupportedTested = false;
    _isAuthenticated = false;
    _isAuthenticatedTested = false;
    _localPlayer = nullptr;
    _localPlayerTested = false;
    statusEventHandle = nullptr;
}

}  // namespace ext

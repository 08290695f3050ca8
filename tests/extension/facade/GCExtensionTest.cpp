/*
 * Tests the GCExtension facade against the recording library in FixtureExtension. Each test gets a
 * fresh runtime with its own temporary data folder, the library substituted and reset, and a game
 * handler that logs every status level in heard and, prefixed "game:", in log. deliver() sends a
 * level through the library and drains the main queue, and callTexts() turns the recorded calls
 * into "name(arg,arg)" text. The tests check which native calls are made and with which arguments,
 * the fallbacks without a context, the order of game handler and signals, one-time fetches,
 * dispose and the saved rated flag.
 */
#include "extension/facade/GCExtension.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "extension/facade/GCLeaderboard.h"
#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/events/StatusEvent.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/storage/SharedObjectFile.h"
#include "runtime/system/NativeApplication.h"
#include "tests/extension/facade/FixtureExtension.h"
#include "tests/support/TempFolder.h"

namespace {

using ext::GCExtension;
using fixture::FixtureExtension;
using rt::Value;
using Names = std::vector<std::string>;

class GCExtensionTest : public ::testing::Test {
  protected:
    // dataDir is declared before runtime, so it is already built when its path is passed in here.
    // Reordering the members would hand the runtime a folder that does not exist yet.
    GCExtensionTest() : runtime(std::in_place, options(dataDir)) {}

    static rt::RuntimeOptions options(const std::filesystem::path& dir) {
        rt::RuntimeOptions o;
        o.dataDir = dir;
        return o;
    }

    void SetUp() override {
        // Traces are dropped during the test, and TearDown removes the sink again.
        rt::setTraceSink([](const std::string&) {});
        FixtureExtension::standIn();
        FixtureExtension::reset();
        // heard keeps the bare levels. log carries the "game:" prefix, so its order against signal
        // listeners that also write to log can be checked.
        GCExtension::setStatusEventHandle(rt::Function([this](Value level) {
            heard.push_back(level.asString());
            log.push_back("game:" + level.asString());
        }));
    }

    void TearDown() override {
        // GCExtension's state is static, so disposing here keeps one test's context and listeners
        // from reaching the next test.
        GCExtension::dispose();
        rt::setTraceSink(nullptr);
    }

    // Delivers a level the way the native side does, at the next tick.
    void deliver(const std::string& level, const std::string& code = "") {
        // A failed ASSERT ends only this helper, not the calling test, and in that case the queue
        // is not drained.
        ASSERT_EQ(FixtureExtension::send(level, code), FRE_OK);
        // Sent levels wait in the queue and reach the handler only when the main queue drains on
        // this thread.
        runtime->mainQueue().drain();
    }

    // After signIn the call list is empty, so a test sees only the calls its own steps cause.
    void signIn() {
        GCExtension::init();
        GCExtension::authenticateLocalPlayer();
        deliver("LocalPlayerAuthenticated");
        FixtureExtension::calls.clear();
    }

    // The calls the fixture saw, as "name(arg,arg)".
    static Names callTexts() {
        Names out;
        for (const auto& c : FixtureExtension::calls) {
            std::string text = c.name + "(";
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                if (i > 0)
                    text += ",";
                text += c.args[i].isNull() ? "null" : c.args[i].toString();
            }
            out.push_back(text + ")");
        }
        return out;
    }

    // A new run of the program: the facade starts over in the new runtime.
    void restart() {
        // The old runtime is destroyed before the new one is built. The library is substituted
        // again because substitution holds only for the runtime current at the time; fixture
        // settings and calls are kept.
        runtime.reset();
        runtime.emplace(options(dataDir));
        FixtureExtension::standIn();
    }

    TempFolder dataDir{"bmx-gcextension"};
    std::optional<rt::Runtime> runtime;
    Names heard;
    Names log;
};

// Returns the message of an rt::Error, or "no error" if fn returns normally. Other exceptions pass
// through and fail the test.
std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const rt::Error& e) {
        return e.what();
    }
    return "no error";
}

// Without init there is no context, so each query returns its fallback and no call reaches the
// library.
TEST_F(GCExtensionTest, FallbacksWithoutContextCallNothing) {
    EXPECT_EQ(GCExtension::getLang(), "en");
    EXPECT_EQ(GCExtension::getAppVersion(), "1.0");
    EXPECT_TRUE(GCExtension::isAppOnDevice("itms-apps://x"));
    EXPECT_EQ(GCExtension::getMemory(), 0u);
    GCExtension::popWindow("t", "c", "ok", "cancel", "url", "act");
    GCExtension::rateForGame("save");
    GCExtension::showAds();
    GCExtension::hideAds();
    GCExtension::setResolution(640, 960);
    GCExtension::appDebug("x");
    EXPECT_EQ(GCExtension::getContext(), nullptr);
    EXPECT_TRUE(FixtureExtension::calls.empty());
}

TEST_F(GCExtensionTest, DeviceFactsAndDialogArguments) {
    GCExtension::init();
    GCExtension::init();  // once until dispose
    EXPECT_EQ(FixtureExtension::names(), Names{"initNativeCode"});
    FixtureExtension::calls.clear();

    EXPECT_EQ(GCExtension::getLang(), "zh-Hans");
    EXPECT_EQ(GCExtension::getAppVersion(), "2.5");
    EXPECT_EQ(GCExtension::getMemory(), 1000000u);
    EXPECT_TRUE(GCExtension::isAppOnDevice(std::nullopt));
    EXPECT_TRUE(GCExtension::isAppOnDevice(""));
    EXPECT_FALSE(GCExtension::isAppOnDevice("weixin://"));
    // An empty version makes no call, unlike "1.2".
    GCExtension::appDebug("");
    GCExtension::appDebug("1.2");
    // Leaving out the last argument passes five values, while "" passes a sixth, empty one.
    GCExtension::popWindow(std::nullopt, "c", "ok", "cancel", "http://x");
    GCExtension::popWindow("t", "c", "ok", "cancel", "http://x", "");
    GCExtension::popWindow("t", "c", "ok", "cancel", "http://x", "SetNotify");
    GCExtension::setResolution(750, 1334);
    EXPECT_EQ(callTexts(),
              (Names{"getDeviceLang()", "getAppVersion()", "getDeviceMemory()",
                     "isAppOnDevice(weixin://)", "appDebug(1.2)",
                     "popWindow(null,c,ok,cancel,http://x)", "popWindow(t,c,ok,cancel,http://x,)",
                     "popWindow(t,c,ok,cancel,http://x,SetNotify)", "setResolution(750,1334)"}));
}

TEST_F(GCExtensionTest, GameCenterChecksRaiseTheirErrorsAndCallNothing) {
    // With support denied, both operations raise before their own native call is made.
    FixtureExtension::supported = false;
    EXPECT_EQ(errorOf([] { GCExtension::authenticateLocalPlayer(); }),
              "Game Kit is not supported on this device.");
    EXPECT_EQ(errorOf([] { GCExtension::reportScore("c", 1); }),
              "Game Kit is not supported on this device.");
    // In a new runtime the facade asks about support again. reset brings supported back to true
    // and clears the calls, which is why the list below starts with initNativeCode.
    restart();
    FixtureExtension::reset();

    EXPECT_EQ(errorOf([] { GCExtension::localPlayer(); }),
              "You must call authenticateLocalPlayer to get the local player's Game Kit "
              "credentials.");
    // authenticateLocalPlayer opens the context itself, as the recorded initNativeCode and
    // isSupported show.
    GCExtension::authenticateLocalPlayer();
    EXPECT_TRUE(GCExtension::isAuthenticating);
    deliver("LocalPlayerNotAuthenticated");
    EXPECT_FALSE(GCExtension::isAuthenticating);
    EXPECT_EQ(errorOf([] { GCExtension::showStandardAchievements(); }),
              "The local player is not authenticated on Game Kit.");
    // After a refused sign-in there is no local player record, and no getLocalPlayer call is made.
    EXPECT_EQ(GCExtension::localPlayer(), nullptr);
    EXPECT_EQ(FixtureExtension::names(),
              (Names{"initNativeCode", "isSupported", "authenticateLocalPlayer"}));
}

// An empty category with timescope 0 goes to the timescope-only variant.
// getLocalPlayerScore("best") reaches the library with two more values, 0 and 2.
TEST_F(GCExtensionTest, GameCenterOperationsPassTheirArguments) {
    signIn();
    GCExtension::showStandardLeaderboard();
    GCExtension::showStandardLeaderboard("", 0);
    GCExtension::showStandardLeaderboard("best");
    GCExtension::showStandardLeaderboard("best", 2);
    GCExtension::reportScore("best", 300);
    GCExtension::reportAchievement("gold", 50.5);
    GCExtension::getLocalPlayerScore("best");
    GCExtension::getLeaderboard("best", 1, 0, 5, 10);
    // The first operation fetched the local player once.
    EXPECT_EQ(callTexts(),
              (Names{"getLocalPlayer()", "showStandardLeaderboard()",
                     "showStandardLeaderboardWithTimescope(0)",
                     "showStandardLeaderboardWithCategory(best)",
                     "showStandardLeaderboardWithCategoryAndTimescope(best,2)",
                     "reportScore(best,300)", "reportAchievement(gold,50.5)",
                     "getLocalPlayerScore(best,0,2)", "getLeaderboard(best,1,0,5,10)"}));
}

// Each LocalPlayerAuthenticated answer leads to exactly one getLocalPlayer fetch, however often
// localPlayer() is read.
TEST_F(GCExtensionTest, LocalPlayerIsFetchedOncePerAuthenticationAnswer) {
    signIn();
    ASSERT_NE(GCExtension::localPlayer(), nullptr);
    EXPECT_EQ(GCExtension::localPlayer()->alias, "Rider");
    EXPECT_EQ(FixtureExtension::names(), Names{"getLocalPlayer"});

    FixtureExtension::localAlias = "Other";
    deliver("LocalPlayerAuthenticated");
    EXPECT_EQ(GCExtension::localPlayer()->alias, "Other");
    deliver("LocalPlayerNotAuthenticated");
    EXPECT_EQ(GCExtension::localPlayer()->alias, "Other");  // the last record stays
    EXPECT_EQ(FixtureExtension::names(), (Names{"getLocalPlayer", "getLocalPlayer"}));

    // No record from the native side: operations do nothing after the checks.
    restart();
    // The library now answers getLocalPlayer with nullptr, and reportScore then makes no native
    // call.
    FixtureExtension::signedIn = false;
    signIn();
    GCExtension::reportScore("best", 1);
    EXPECT_EQ(FixtureExtension::names(), Names{"getLocalPlayer"});
}

// The first answer is kept, so isSupported is not asked again after dispose and init in the same
// runtime, and the later false is never seen.
TEST_F(GCExtensionTest, SupportIsAskedOncePerProcessAcrossDisposeAndInit) {
    EXPECT_TRUE(GCExtension::isSupported());
    FixtureExtension::supported = false;
    GCExtension::dispose();
    GCExtension::init();
    EXPECT_TRUE(GCExtension::isSupported());
    EXPECT_EQ(FixtureExtension::names(),
              (Names{"initNativeCode", "isSupported", "disposeNativeCode", "initNativeCode"}));
}

// For each level the game handler runs before its signal. A Complete level whose key "missing-key"
// finds nothing fires the matching Failed signal, and levels with no signal reach only the game.
TEST_F(GCExtensionTest, StatusLevelsReachTheGameFirstThenTheSignals) {
    signIn();
    struct Case {
        const char* level;
        ext::Signal* signal;
    };
    const Case cases[] = {
        {"LocalPlayerAuthenticated", &GCExtension::localPlayerAuthenticated},
        {"LocalPlayerNotAuthenticated", &GCExtension::localPlayerNotAuthenticated},
        {"ScoreReported", &GCExtension::localPlayerScoreReported},
        {"ScoreNotReported", &GCExtension::localPlayerScoreReportFailed},
        {"AchievementReported", &GCExtension::localPlayerAchievementReported},
        {"AchievementNotReported", &GCExtension::localPlayerAchievementReportFailed},
        {"LoadFriendsFailed", &GCExtension::localPlayerFriendsLoadFailed},
        {"LoadFriendsComplete", &GCExtension::localPlayerFriendsLoadFailed},  // nothing stored
        {"LoadLocalPlayerScoreFailed", &GCExtension::localPlayerScoreLoadFailed},
        {"LoadLocalPlayerScoreComplete", &GCExtension::localPlayerScoreLoadFailed},
        {"LoadLeaderboardFailed", &GCExtension::leaderboardLoadFailed},
        {"LoadLeaderboardComplete", &GCExtension::leaderboardLoadFailed},
        {"GameCenterViewRemoved", &GCExtension::gameCenterViewRemoved},
        {"showingDialog", nullptr},
        {"GIFT_1000_COINS", nullptr},
    };
    for (const auto& c : cases) {
        log.clear();
        // addOnce, so a listener from one case cannot fire in a later one.
        if (c.signal)
            c.signal->addOnce(rt::Function([&] { log.push_back("signal"); }));
        deliver(c.level, "missing-key");
        Names expected = {std::string("game:") + c.level};
        if (c.signal)
            expected.push_back("signal");
        EXPECT_EQ(log, expected) << c.level;
    }
}

// Stored results are used up by the fetch, so delivering the same key twice gives a result and
// then a failure.
TEST_F(GCExtensionTest, CompletedLoadsFetchTheirResultOnce) {
    signIn();
    FixtureExtension::storedLeaderboards["17"] = "Best riders";
    FixtureExtension::storedPlayers["18"] = {"Ana", "Bo"};
    std::shared_ptr<ext::GCLeaderboard> board;
    Value friends;
    int failed = 0;
    GCExtension::leaderboardLoadComplete.add(
        rt::Function([&](Value v) { board = ext::GCLeaderboard::fromValue(v); }));
    GCExtension::leaderboardLoadFailed.add(rt::Function([&] { ++failed; }));
    GCExtension::localPlayerFriendsLoadComplete.add(rt::Function([&](Value v) { friends = v; }));

    // The level's code is the key the facade passes to getStoredLeaderboard.
    deliver("LoadLeaderboardComplete", "17");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->title, "Best riders");
    ASSERT_EQ(board->scores.size(), 1u);
    EXPECT_EQ(board->scores[0]->value, 1234);
    EXPECT_EQ(board->scores[0]->player->alias, "Ünïcødé 骑手");
    EXPECT_EQ(failed, 0);
    deliver("LoadLeaderboardComplete", "17");  // already fetched
    EXPECT_EQ(failed, 1);

    deliver("LoadFriendsComplete", "18");
    // Two records in stored order, so index 1 is "Bo".
    ASSERT_EQ(friends.length(), 2u);
    EXPECT_EQ(friends.at(1).get("alias").asString(), "Bo");
    EXPECT_EQ(callTexts(), (Names{"getStoredLeaderboard(17)", "getStoredLeaderboard(17)",
                                  "getStoredPlayers(18)"}));
}

// NotAuthenticated raises after the game handler has heard it. Dispatched directly, the error
// reaches the caller; through the main queue, it is printed to standard error and the next level
// is still delivered.
TEST_F(GCExtensionTest, NotAuthenticatedRaisesAfterTheGameHeardIt) {
    GCExtension::init();
    rt::StatusEvent event(rt::StatusEvent::STATUS, false, false, "", "NotAuthenticated");
    EXPECT_EQ(errorOf([&] { GCExtension::getContext()->dispatchEvent(event); }),
              "The local player is not authenticated on Game Kit.");
    EXPECT_EQ(heard, Names{"NotAuthenticated"});
    // Delivered through the queue, the error is reported and later levels still arrive.
    ASSERT_EQ(FixtureExtension::send("NotAuthenticated"), FRE_OK);
    ASSERT_EQ(FixtureExtension::send("ScoreReported"), FRE_OK);
    // Standard error is captured around the drain only, so the expected text is the single report.
    testing::internal::CaptureStderr();
    runtime->mainQueue().drain();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "uncaught error in a status listener of ExtensionContext: Error: The local player "
              "is not authenticated on Game Kit.\n");
    EXPECT_EQ(heard, (Names{"NotAuthenticated", "NotAuthenticated", "ScoreReported"}));
}

// rateForGame remembers the save name, and a later haveDoRated sets "rated" to true in that save
// object and writes it to disk.
TEST_F(GCExtensionTest, RatedFlagInTheSaveObject) {
    GCExtension::init();
    FixtureExtension::calls.clear();
    deliver("haveDoRated");  // before any rateForGame: the game hears it, nothing is written
    EXPECT_EQ(heard, Names{"haveDoRated"});
    EXPECT_FALSE(rt::SharedObject::getLocal("bmxsave")->data().has("rated"));

    GCExtension::rateForGame("bmxsave");  // "rated" absent
    rt::SharedObject::getLocal("bmxsave")->data().set("rated", false);
    // A false "rated" leads to a native call just as an absent one does.
    GCExtension::rateForGame("bmxsave");
    EXPECT_EQ(FixtureExtension::names(), (Names{"rateForGame", "rateForGame"}));

    // The flag is then read from the file in the runtime's data folder, not from the object in
    // memory.
    deliver("haveDoRated");
    // Written to disk.
    EXPECT_TRUE(
        rt::SharedObjectFile(runtime->dataDir() / "bmxsave.json").load().get("rated").asBoolean());

    // Rated already: no call, but the name is still remembered for the next "haveDoRated".
    auto other = rt::SharedObject::getLocal("other");
    other->data().set("rated", true);
    other->flush();
    GCExtension::rateForGame("other");
    EXPECT_EQ(FixtureExtension::names().size(), 2u);
    other->data().set("rated", false);
    deliver("haveDoRated");
    EXPECT_TRUE(other->data().get("rated").asBoolean());
}

// The handler appends to the fixture's calls, so game and native calls share one ordered list.
// Activation shows ads before the game hears appActive, and deactivation hides ads after the game
// hears appDeactive.
TEST_F(GCExtensionTest, ActivationOrderAroundTheGame) {
    GCExtension::init();
    FixtureExtension::calls.clear();
    auto app = rt::NativeApplication::nativeApplication();
    GCExtension::setStatusEventHandle(rt::Function([&](Value level) {
        FixtureExtension::calls.push_back({"game:" + level.asString(), {}});
    }));
    app->activate();
    app->deactivate();
    EXPECT_EQ(FixtureExtension::names(),
              (Names{"showAds", "game:appActive", "game:appDeactive", "hideAds"}));

    GCExtension::dispose();
    FixtureExtension::calls.clear();
    // After dispose, activation reaches neither the library nor the game handler, which would also
    // have written into calls.
    app->activate();
    EXPECT_TRUE(FixtureExtension::calls.empty());
}

// Dispose empties the signals and calls disposeNativeCode. The old context then rejects a level
// with FRE_INVALID_ARGUMENT, and queries fall back to their defaults.
TEST_F(GCExtensionTest, DisposeEmptiesTheSignalsAndRefusesLateLevels) {
    GCExtension::init();
    GCExtension::gameCenterViewRemoved.add(rt::Function([] {}));
    FREContext old = FixtureExtension::context;
    GCExtension::dispose();
    EXPECT_EQ(GCExtension::gameCenterViewRemoved.numListeners(), 0u);
    EXPECT_EQ(FixtureExtension::names(), (Names{"initNativeCode", "disposeNativeCode"}));
    EXPECT_EQ(FREDispatchStatusEventAsync(old, reinterpret_cast<const uint8_t*>(""),
                                          reinterpret_cast<const uint8_t*>("ScoreReported")),
              FRE_INVALID_ARGUMENT);
    EXPECT_EQ(GCExtension::getLang(), "en");
}

TEST_F(GCExtensionTest, LevelsSentFromAWorkerArriveOnTheMainThreadInOrder) {
    GCExtension::init();
    std::vector<std::thread::id> threads;
    GCExtension::setStatusEventHandle(rt::Function([&](Value level) {
        heard.push_back(level.asString());
        threads.push_back(std::this_thread::get_id());
    }));
    const Names levels = {"showingDialog", "ReceiveAd", "closingDialog", "SetNotify", "Dummy"};
    // The worker only queues levels. Nothing is heard until the main thread drains, and then every
    // level arrives in sending order on the main thread.
    std::thread worker([&] {
        for (const auto& level : levels)
            FixtureExtension::send(level);
    });
    worker.join();
    EXPECT_TRUE(heard.empty());
    runtime->mainQueue().drain();
    EXPECT_EQ(heard, levels);
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace

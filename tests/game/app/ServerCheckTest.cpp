// The server command check against a real HTTP server on the loopback
// interface, with the extension's native side replaced by the recording
// fixture.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "extension/facade/GCExtension.h"
#include "game/app/Main.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/events/TimerEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/utils/Timer.h"
#include "runtime/xml/XML.h"
#include "tests/extension/facade/FixtureExtension.h"
#include "tests/support/LocalMakerServer.h"
#include "tests/support/TempFolder.h"

namespace {

using ext::GCExtension;
using fixture::FixtureExtension;
using Query = std::vector<std::pair<std::string, std::string>>;
using namespace std::chrono_literals;

// A simulated device, so that a Main built here starts the extension.
rt::RuntimeOptions options(const std::filesystem::path& dir) {
    rt::RuntimeOptions o;
    // Each test gets its own data folder from dir_, so the stored "rated" value starts out absent.
    o.dataDir = dir;
    o.device = true;
    return o;
}

// Returns the first pair with that key, or the text "(absent)", so a missing key fails an equality
// check visibly instead of matching an empty value.
std::string value(const Query& query, const std::string& key) {
    for (const auto& [k, v] : query) {
        if (k == key)
            return v;
    }
    return "(absent)";
}

class ServerCheckTest : public ::testing::Test {
  protected:
    // runtime_ is built from dir_, which works because dir_ is declared before runtime_ and is
    // therefore constructed first.
    ServerCheckTest() : runtime_(options(dir_)) {}

    void SetUp() override {
        // Trace output is swallowed for the test; TearDown clears the sink again.
        rt::setTraceSink([](const std::string&) {});
        FixtureExtension::standIn();
        // The recording fixture stands in for the native side, and its log is emptied so calls()
        // sees only this test's calls.
        FixtureExtension::reset();
        Main::ensureClassInitialized();
        // A device: the extension is there, through the recording fixture.
        Main::isDebug = false;
        GCExtension::init();
    }

    void TearDown() override {
        server_.reset();
        rt::setTraceSink(nullptr);
    }

    void serve(const std::string& scenario) {
        // Each serve starts a fresh server, so sent() counts from zero per scenario, and baseUrl
        // points Main at it.
        server_ = std::make_unique<LocalMakerServer>(scenario, dir_);
        Main::baseUrl = server_->url();
    }

    // Delivers main-thread work until the running request has ended; the limit is above the
    // loader's own 15 s time-out, so only a request that never ends fails it.
    void settle(std::chrono::milliseconds limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Replies are delivered on the main queue, so it is drained in a loop with 1 ms sleeps
        // until connectingSever drops or the limit passes.
        while (Main::connectingSever && std::chrono::steady_clock::now() < deadline) {
            runtime_.mainQueue().drain();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_FALSE(Main::connectingSever) << "the request did not end";
    }

    void request() {
        Main::LoadXML();
        settle();
    }

    std::size_t sent() const { return server_->requests().size(); }
    // Needs at least one recorded request.
    Query lastQuery() const { return server_->requests().back().query; }

    // The native calls named `name`, each as its argument texts.
    static std::vector<std::vector<std::string>> calls(const std::string& name) {
        std::vector<std::vector<std::string>> out;
        for (const auto& c : FixtureExtension::calls) {
            if (c.name != name)
                continue;
            std::vector<std::string> args;
            // Null arguments print as "null", so they differ from an empty text.
            for (const auto& a : c.args)
                args.push_back(a.isNull() ? "null" : a.toString());
            out.push_back(args);
        }
        return out;
    }

    // The "rated" entry of the "Skarv" shared object, which the check reports as hasRated.
    static rt::Value rated() { return rt::SharedObject::getLocal("Skarv")->data().get("rated"); }

    static void tickAdTimer() {
        // The handlers are called directly with a TIMER event rather than waiting for the timers'
        // real delays.
        rt::TimerEvent e(rt::TimerEvent::TIMER);
        Main::adTimerRun(e);
    }
    static void tickUpdateTimer() {
        rt::TimerEvent e(rt::TimerEvent::TIMER);
        Main::updateTimerRun(e);
    }

    TempFolder dir_{"bmx-server"};
    rt::Runtime runtime_;
    std::unique_ptr<LocalMakerServer> server_;
};

// With no stored rated value, the first request reports firstInstalled=1 and hasRated=0, and sends
// "no" for action and serverPara. Afterwards rated is stored as false, so later requests send
// firstInstalled=0. A "haveDoRated" status sets rated to true, which is then sent as hasRated=1.
TEST_F(ServerCheckTest, FirstRequestMarksTheInstallAndWritesRatedFalse) {
    serve("[reply]\ntype = No\n");
    request();
    ASSERT_EQ(sent(), 1u);
    EXPECT_EQ(server_->requests()[0].target,
              "/getVersionsV5.php?name=Skarv&language=en&version=1.0&hasRated=0"
              "&firstInstalled=1&action=no&serverPara=no");
    ASSERT_TRUE(rated().isBoolean());
    EXPECT_FALSE(rated().asBoolean());

    request();
    EXPECT_EQ(value(lastQuery(), "firstInstalled"), "0");
    EXPECT_EQ(value(lastQuery(), "hasRated"), "0");

    Main::onStatusEvent("haveDoRated");
    EXPECT_TRUE(rated().looseEquals(true));
    request();
    EXPECT_EQ(value(lastQuery(), "hasRated"), "1");
}

// A null stored value counts the same as none: a first install, after which a boolean replaces it.
TEST_F(ServerCheckTest, ANullRatedCountsAsAFirstInstall) {
    serve("[reply]\ntype = No\n");
    rt::SharedObject::getLocal("Skarv")->data().set("rated", rt::Value::null());
    request();
    EXPECT_EQ(value(lastQuery(), "firstInstalled"), "1");
    EXPECT_TRUE(rated().isBoolean());
}

// The action and serverPara of the reply come back in the next request. Values holding &, # or
// spaces, and a language holding &, are encoded so each stays one value and the query keeps its 7
// keys.
TEST_F(ServerCheckTest, ServerValuesAreSentBackWithoutChangingTheQuery) {
    serve("[reply]\ntype = No\naction = x&hasRated=1\nserverPara = a b#c\n");
    Main::lang = "zh-Hans&firstInstalled=1";
    request();
    request();
    const Query q = lastQuery();
    ASSERT_EQ(q.size(), 7u) << server_->requests().back().target;
    EXPECT_EQ(value(q, "action"), "x&hasRated=1");
    EXPECT_EQ(value(q, "serverPara"), "a b#c");
    EXPECT_EQ(value(q, "language"), "zh-Hans&firstInstalled=1");
    EXPECT_EQ(value(q, "hasRated"), "0");
    EXPECT_EQ(value(q, "firstInstalled"), "0");
}

// linkServerCnt counts LoadXML calls. From 78, the 79th call sends, while the 80th and 81st only
// count up. A reply with resetLinkServerCnt puts the counter back to 0, after which 79 more calls
// send, for 80 requests in all, and the next call is refused.
TEST_F(ServerCheckTest, SeventyNineRequestsUntilAManifestResetsTheCounter) {
    serve("[reply]\ntype = No\n");
    Main::linkServerCnt = 78;
    request();
    EXPECT_EQ(sent(), 1u);
    Main::LoadXML();  // the 80th sends nothing
    EXPECT_FALSE(Main::connectingSever);
    EXPECT_EQ(Main::linkServerCnt, 80u);
    Main::LoadXML();
    EXPECT_EQ(Main::linkServerCnt, 81u);
    EXPECT_EQ(sent(), 1u);

    serve("[reply]\ntype = No\nresetLinkServerCnt = 1\n[reply]\ntype = No\n");
    Main::linkServerCnt = 78;
    request();
    EXPECT_EQ(Main::linkServerCnt, 0u);
    for (int i = 0; i < 79; ++i)
        request();
    EXPECT_EQ(sent(), 80u);
    Main::LoadXML();
    EXPECT_EQ(sent(), 80u);
}

// The manifest is cut out of the text around it, and each element lands in its static. moregames
// and hideAdSec become numbers, and hideAd "Yes" becomes true.
TEST_F(ServerCheckTest, AManifestIsReadIntoTheStaticsWithTextAroundIgnored) {
    serve(
        "[reply]\nraw = <html>\\n<manifest><type>Update</type><title>T</title>"
        "<message>M</message><url>http://u</url><ok>O</ok><cancel>C</cancel>"
        "<action>act</action><serverPara>sp</serverPara><moregames>4</moregames>"
        "<hideAd>Yes</hideAd><hideAdSec>7</hideAdSec></manifest>\\n</html>\n");
    request();
    EXPECT_EQ(Main::updateType, "Update");
    EXPECT_EQ(Main::updateTitle, "T");
    EXPECT_EQ(Main::updateMsg, "M");
    EXPECT_EQ(Main::updateUrl, "http://u");
    EXPECT_EQ(Main::updateOK, "O");
    EXPECT_EQ(Main::updateNO, "C");
    EXPECT_EQ(Main::action, "act");
    EXPECT_EQ(Main::serverPara, "sp");
    EXPECT_EQ(Main::showMoreGamesHZ, 4);
    EXPECT_TRUE(Main::severHideAd);
    EXPECT_EQ(Main::severHideAdSec, 7);
    ASSERT_NE(Main::myxml, nullptr);
    EXPECT_EQ(Main::myxml->childText("title"), "T");
    // A dialog that is not immediate waits, and the update timer pauses
    // meanwhile.
    EXPECT_TRUE(calls("popWindow").empty());
    tickUpdateTimer();
    EXPECT_FALSE(Main::connectingSever);
    EXPECT_EQ(sent(), 1u);
}

// Each bad reply must leave the defaults: updateType "No", serverPara "no", showMoreGamesHZ 2 and
// no XML. The check also stays live, so the next update tick sends a second request.
TEST_F(ServerCheckTest, BadRepliesChangeNothing) {
    {
        // Written inside a block so both files are flushed and closed before the server reads
        // them.
        std::ofstream garbage(dir_ / "garbage.bin", std::ios::binary);
        garbage << "<manifest><type>Update</type>\xff\xfe" << std::string("\0\x01\x80", 3)
                << "</manifest>";
        std::ofstream huge(dir_ / "huge.txt", std::ios::binary);
        // 10 << 20 characters, 10 MiB of filler, come ahead of a valid manifest.
        huge << std::string(10 << 20, 'x') << "<manifest><type>Update</type></manifest>";
    }
    const char* bad[] = {
        "[reply]\nraw = <manifest><type>Update</type>\n",      // cut off
        "[reply]\nraw = <manifest><type>Update</manifest>\n",  // not XML
        "[reply]\nraw = just text\n",                          // no manifest
        "[reply]\nstatus = 500\ntype = Update\n",              // a server error
        "[reply]\nstatus = 302\ntype = Update\n",              // redirects are not followed
        "[reply]\nraw-file = garbage.bin\n",                   // not text
        "[reply]\nraw-file = huge.txt\n",                      // 10 MB
    };
    for (const char* scenario : bad) {
        serve(scenario);
        request();
        EXPECT_EQ(Main::updateType, "No") << scenario;
        EXPECT_EQ(Main::serverPara, "no") << scenario;
        EXPECT_EQ(Main::showMoreGamesHZ, 2) << scenario;
        EXPECT_EQ(Main::myxml, nullptr) << scenario;
        // The next tick asks again.
        tickUpdateTimer();
        settle();
        EXPECT_EQ(sent(), 2u) << scenario;
    }
    EXPECT_TRUE(calls("popWindow").empty());
}

// The first reply is held back 600 s, but the loader's total time-out is cut to 300 ms, so that
// request fails. The following tick sends again and gets the second reply.
TEST_F(ServerCheckTest, AServerThatNeverAnswersTimesOutAndTheCheckGoesOn) {
    serve(
        "[reply]\ndelay = 600000\ntype = No\n[reply]\ntype = No\nserverPara = "
        "later\n");
    // A loader is planted before LoadXML; the test relies on LoadXML using it with the shortened
    // time-out.
    Main::loader = std::make_shared<rt::URLLoader>();
    rt::HttpSettings quick = Main::loader->settings();
    quick.totalTimeoutMs = 300;
    Main::loader->setSettings(quick);
    Main::LoadXML();
    tickUpdateTimer();  // still connecting: nothing more is sent
    settle();
    EXPECT_EQ(sent(), 1u);
    tickUpdateTimer();
    settle();
    EXPECT_EQ(sent(), 2u);
    EXPECT_EQ(Main::serverPara, "later");
}

// A StopConnect action stops the update timer and drops it. The ShowIMD dialog is not popped at
// once but kept in updateType until endOfLevelPrompt shows it, with showMoreGamesHZ at 0.
TEST_F(ServerCheckTest, StopConnectDropsTheUpdateTimerAndKeepsTheDialogPending) {
    serve("[reply]\ntype = ShowIMD\ntitle = Now\naction = StopConnect\n");
    Main::updateTimer = std::make_shared<rt::Timer>(5000);
    Main::updateTimer->start();
    auto timer = Main::updateTimer;
    request();
    EXPECT_EQ(Main::updateTimer, nullptr);
    EXPECT_FALSE(timer->running());
    EXPECT_TRUE(calls("popWindow").empty());  // not shown at once
    EXPECT_EQ(Main::updateType, "ShowIMD");
    Main::showMoreGamesHZ = 0;
    Main::endOfLevelPrompt();
    ASSERT_EQ(calls("popWindow").size(), 1u);
    EXPECT_EQ(calls("popWindow")[0][0], "Now");
    // "appActive" brings the check back.
    Main::onStatusEvent("appActive");
    ASSERT_NE(Main::updateTimer, nullptr);
    EXPECT_TRUE(Main::updateTimer->running());
}

// ShowIMD pops at once with its six fields in this order: title, message, ok, cancel, url, action.
// updateType is then cleared.
TEST_F(ServerCheckTest, ImmediateDialogs) {
    serve(
        "[reply]\ntype = ShowIMD\ntitle = T\nmessage = M\nok = O\ncancel = "
        "C\nurl = U\n"
        "action = A\n");
    request();
    ASSERT_EQ(calls("popWindow").size(), 1u);
    EXPECT_EQ(calls("popWindow")[0], (std::vector<std::string>{"T", "M", "O", "C", "U", "A"}));
    EXPECT_EQ(Main::updateType, "No");

    // A rating dialog while the player has rated shows nothing and leaves the
    // check idle.
    rt::SharedObject::getLocal("Skarv")->data().set("rated", true);
    serve("[reply]\ntype = RateIMD\ntitle = Rate us\n");
    request();
    EXPECT_EQ(calls("popWindow").size(), 1u);
    EXPECT_EQ(Main::updateType, "No");

    // With rated false again, the same RateIMD scenario pops a second dialog.
    rt::SharedObject::getLocal("Skarv")->data().set("rated", false);
    request();
    EXPECT_EQ(calls("popWindow").size(), 2u);
}

// updateUrlSchemes is passed to isAppOnDevice. When that app is there, the dialog is dropped and a
// note naming its title goes to appDebug.
TEST_F(ServerCheckTest, ADialogForAnInstalledAppIsDropped) {
    serve("[reply]\ntype = Update\ntitle = Other\nupdateUrlSchemes = other://\n");
    FixtureExtension::appOnDevice = true;
    request();
    EXPECT_EQ(Main::updateType, "No");
    EXPECT_EQ(calls("isAppOnDevice"), (std::vector<std::vector<std::string>>{{"other://"}}));
    EXPECT_EQ(calls("appDebug").back(), std::vector<std::string>{"Other has been installed!"});

    FixtureExtension::appOnDevice = false;
    request();
    EXPECT_EQ(Main::updateType, "Update");
    EXPECT_EQ(calls("appDebug").back(), std::vector<std::string>{"Other has not been installed!"});

    // Rating dialogs are never tested against installed apps.
    serve("[reply]\ntype = Rate\nupdateUrlSchemes = other://\n");
    FixtureExtension::appOnDevice = true;
    Main::updateType = "No";
    request();
    EXPECT_EQ(Main::updateType, "Rate");
    // Still 2: the Rate reply added no isAppOnDevice call.
    EXPECT_EQ(calls("isAppOnDevice").size(), 2u);
}

// With moregames 2, the first endOfLevelPrompt shows the more-apps sheet and keeps the Update
// pending. The second shows the Update and clears updateType. No rating prompt is asked while
// either is shown.
TEST_F(ServerCheckTest, APendingDialogWaitsForTheTurnAfterTheMoreAppsSheet) {
    serve("[reply]\ntype = Update\ntitle = New\nmoregames = 2\n");
    request();
    Main::endOfLevelPrompt();  // the first end of a level takes the more-apps turn
    ASSERT_EQ(calls("popWindow").size(), 1u);
    EXPECT_EQ(calls("popWindow")[0].back(), "ShowMoreApps");
    EXPECT_EQ(Main::updateType, "Update");
    Main::endOfLevelPrompt();
    ASSERT_EQ(calls("popWindow").size(), 2u);
    EXPECT_EQ(calls("popWindow")[1][0], "New");
    EXPECT_EQ(Main::updateType, "No");
    EXPECT_TRUE(calls("rateForGame").empty());
}

// With the more-apps turn off, a rating is asked at the 1st end of a level and then at every
// third: 1, 4, 7, 10, 13. After five asks it stops, while levelCnt still counts all 20.
TEST_F(ServerCheckTest, RatingPromptOnEveryThirdEndOfLevelAtMostFiveTimes) {
    Main::showMoreGamesHZ = 0;
    std::vector<int> asked;
    for (int n = 1; n <= 20; ++n) {
        const std::size_t before = calls("rateForGame").size();
        Main::endOfLevelPrompt();
        if (calls("rateForGame").size() > before)
            asked.push_back(n);
    }
    EXPECT_EQ(asked, (std::vector<int>{1, 4, 7, 10, 13}));
    EXPECT_EQ(Main::rateCnt, 5u);
    EXPECT_EQ(Main::levelCnt, 20u);
    EXPECT_TRUE(calls("popWindow").empty());
}

// With the start values, showMoreGame alternates, beginning with true. showMoreGameForce shows the
// sheet regardless of the turn, with the ShowMoreAppsEx action.
TEST_F(ServerCheckTest, MoreAppsTurnsWithTheStartValues) {
    std::vector<bool> turns;
    for (int i = 0; i < 4; ++i)
        turns.push_back(Main::showMoreGame());
    EXPECT_EQ(turns, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(Main::showMoreGameForce());
    EXPECT_EQ(calls("popWindow").back().back(), "ShowMoreAppsEx");
}

// Each ReceiveAd restarts the countdown, so the 5 ticks before the second one do not count. With
// hideAd Yes and hideAdSec 10, hideAds comes on the 10th tick after it. hideAdSec 0, or hideAd No,
// never hides.
TEST_F(ServerCheckTest, HideAdCountdown) {
    struct Case {
        const char* scenario;
        int hiddenAfter;  // ticks after the last "ReceiveAd"; 0: never
    };
    const Case cases[] = {
        {"[reply]\nhideAd = Yes\nhideAdSec = 10\n", 10},
        {"[reply]\nhideAd = Yes\nhideAdSec = 0\n", 0},
        {"[reply]\nhideAd = No\nhideAdSec = 10\n", 0},
    };
    for (const Case& c : cases) {
        serve(c.scenario);
        request();
        // Clearing the log keeps one case's hideAds calls out of the next case's count.
        FixtureExtension::calls.clear();
        Main::onStatusEvent("ReceiveAd");
        for (int i = 0; i < 5; ++i)
            tickAdTimer();
        Main::onStatusEvent("ReceiveAd");  // a new banner starts the countdown afresh
        int hiddenAt = 0;
        for (int tick = 1; tick <= 30; ++tick) {
            tickAdTimer();
            if (hiddenAt == 0 && !calls("hideAds").empty())
                hiddenAt = tick;
        }
        EXPECT_EQ(hiddenAt, c.hiddenAfter) << c.scenario;
        EXPECT_LE(calls("hideAds").size(), 1u);
    }
}

// appActive creates both timers only where they are missing, and appDeactive stops both and drops
// them. Other status levels leave the timers alone.
TEST_F(ServerCheckTest, ActivationStopsAndRecreatesBothTimers) {
    Main::onStatusEvent("appActive");
    ASSERT_NE(Main::updateTimer, nullptr);
    ASSERT_NE(Main::adTimer, nullptr);
    auto update = Main::updateTimer;
    Main::onStatusEvent("appActive");  // existing timers stay
    EXPECT_EQ(Main::updateTimer, update);
    Main::onStatusEvent("appDeactive");
    EXPECT_EQ(Main::updateTimer, nullptr);
    EXPECT_EQ(Main::adTimer, nullptr);
    EXPECT_FALSE(update->running());
    // Other levels change nothing.
    Main::onStatusEvent("showingDialog");
    Main::onStatusEvent("LocalPlayerAuthenticated");
    EXPECT_EQ(Main::updateTimer, nullptr);
}

// In debug mode no extension call is made, yet the dialog still counts as shown and is cleared.
// The more-apps turns and the rating count still advance, and the device facts fall back to memory
// 0 and "en".
TEST_F(ServerCheckTest, WithoutTheExtensionNothingIsCalledButTheTurnsStillCount) {
    Main::isDebug = true;
    serve("[reply]\ntype = ShowIMD\ntitle = T\nupdateUrlSchemes = x://\n");
    FixtureExtension::calls.clear();
    request();
    EXPECT_EQ(Main::updateType, "No");  // shown (without a call) and cleared
    Main::showMoreGamesHZ = 2;
    EXPECT_TRUE(Main::showMoreGame());
    EXPECT_TRUE(Main::showMoreGameForce());
    Main::showMoreGamesHZ = 0;
    Main::endOfLevelPrompt();
    EXPECT_EQ(Main::rateCnt, 1u);
    EXPECT_EQ(Main::getMem(), 0u);
    EXPECT_EQ(Main::getLang(), "en");
    Main::showLeaderBoard();
    EXPECT_TRUE(FixtureExtension::calls.empty());
}

TEST_F(ServerCheckTest, DeviceFactsComeFromTheExtension) {
    // Through the fixture the device reports "zh-Hans" and a memory of 1000000; getLang also
    // stores the language in Main::lang.
    EXPECT_EQ(Main::getLang(), "zh-Hans");
    EXPECT_EQ(Main::lang, "zh-Hans");
    EXPECT_EQ(Main::getMem(), 1000000u);
}

TEST_F(ServerCheckTest, DeviceStartUpCallsTheExtensionInOrderThenSendsTheFirstRequest) {
    // Main's start-up opens the extension itself.
    GCExtension::dispose();
    // serve comes after the reset so that the request sent at start-up reaches this test's server.
    FixtureExtension::reset();
    serve("[reply]\ntype = No\n");
    registerSymbols();
    rt::Stage stage;
    auto main = std::make_shared<Main>();
    EXPECT_FALSE(Main::isDebug);
    EXPECT_EQ(
        FixtureExtension::names(),
        (std::vector<std::string>{"initNativeCode", "setResolution", "showAds", "getAppVersion",
                                  "appDebug", "getDeviceLang", "getDeviceMemory"}));
    // The app version from getAppVersion, "2.5", is echoed to appDebug and later sent as version.
    EXPECT_EQ(calls("setResolution")[0], (std::vector<std::string>{"800", "480"}));
    EXPECT_EQ(calls("appDebug")[0], std::vector<std::string>{"2.5"});
    EXPECT_EQ(Main::totalMemory, 1000000u);
    ASSERT_NE(Main::updateTimer, nullptr);
    ASSERT_NE(Main::adTimer, nullptr);
    settle();
    ASSERT_EQ(sent(), 1u);
    EXPECT_EQ(value(lastQuery(), "language"), "zh-Hans");
    EXPECT_EQ(value(lastQuery(), "version"), "2.5");
    EXPECT_EQ(value(lastQuery(), "firstInstalled"), "1");
    // Status levels of the extension reach the game's handler.
    ASSERT_EQ(FixtureExtension::send("haveDoRated"), FRE_OK);
    // The status reaches the game's handler only through the main queue, so the queue is drained
    // before the check.
    runtime_.mainQueue().drain();
    EXPECT_TRUE(rated().looseEquals(true));
    main.reset();
}

TEST_F(ServerCheckTest, ARefusedServerSettingTurnsTheCheckOff) {
    rt::RuntimeOptions o = options(dir_);
    o.server = "ftp://127.0.0.1/getVersionsV5.php";
    rt::Runtime configured(o);
    testing::internal::CaptureStderr();
    Main::ensureClassInitialized();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "bmx: --server \"ftp://127.0.0.1/getVersionsV5.php\" refused: it must start with "
              "http:// or https://; the game runs without the server check\n");
    EXPECT_EQ(Main::baseUrl, "");
    Main::LoadXML();
    EXPECT_FALSE(Main::connectingSever);
    EXPECT_EQ(Main::loader, nullptr);

    o.server = "http://127.0.0.1:9/v.php";
    rt::Runtime good(o);
    Main::ensureClassInitialized();
    // A valid http URL is taken unchanged, port and path included.
    EXPECT_EQ(Main::baseUrl, "http://127.0.0.1:9/v.php");
}

}  // namespace

/*
 * Tests the native extension's function table and what its functions do through a context opened
 * on "com.tovik.extensions". The tests cover storing screen sizes, handing dialogs and ad or
 * rating requests to the manager, and delivering status events sent from other threads. Each
 * NativeTest starts its own runtime and device through the fixture and calls functions by name. It
 * then reads the results back from the shared native state that native() returns. The last test
 * checks, in a child process, that exiting while the facade's context is still open ends with code
 * 0.
 */
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/core/Device.h"
#include "extension/facade/GCExtension.h"
#include "extension/native/NativeFunctions.h"
#include "extension/native/StatusEvents.h"
#include "runtime/events/StatusEvent.h"
#include "tests/extension/facade/FixtureExtension.h"
#include "tests/extension_native/NativeFixture.h"

namespace native_test {
namespace {

using rt::Value;
using Strings = std::vector<std::string>;

// functionTable stamps the pointer it is given into every entry's functionData, so the loop checks
// both the names in their order and that pointer.
TEST_F(NativeTest, TheTableHasTheTwentyNineFunctionsInTheirOrder) {
    const Strings expected = {"initNativeCode",
                              "disposeNativeCode",
                              "isSupported",
                              "authenticateLocalPlayer",
                              "getLocalPlayer",
                              "reportScore",
                              "reportAchievement",
                              "showStandardLeaderboard",
                              "showStandardLeaderboardWithCategory",
                              "showStandardLeaderboardWithTimescope",
                              "showStandardLeaderboardWithCategoryAndTimescope",
                              "showStandardAchievements",
                              "getLocalPlayerFriends",
                              "getLocalPlayerScore",
                              "getLeaderboard",
                              "getStoredLeaderboard",
                              "getStoredLocalPlayerScore",
                              "getStoredPlayers",
                              "setNotShowMoreApps",
                              "showAds",
                              "hideAds",
                              "rateForGame",
                              "setResolution",
                              "popWindow",
                              "getDeviceLang",
                              "appDebug",
                              "isAppOnDevice",
                              "getAppVersion",
                              "getDeviceMemory"};
    Strings names;
    // Only the address of data matters, as an identity to compare against functionData.
    int data = 0;
    for (const FRENamedFunction& entry : ext::native::functionTable(&data)) {
        // Entry names are read as C strings.
        names.push_back(reinterpret_cast<const char*>(entry.name));
        EXPECT_EQ(entry.functionData, &data);
    }
    EXPECT_EQ(names, expected);

    // The context answers every name; none of them raises into the script side, even with
    // arguments of the wrong kind.
    start();
    for (const std::string& name : expected) {
        EXPECT_NO_THROW(call(name)) << name;
        // Null, a bool and null give number- or string-reading functions arguments of the wrong
        // kind.
        EXPECT_NO_THROW(call(name, {Value::null(), Value(true), Value::null()})) << name;
    }
}

TEST_F(NativeTest, BesideTheRecordingFixtureEachIdentifierOpensItsOwnLibrary) {
    start();
    EXPECT_TRUE(call("getAppVersion").strictEquals(Value("1.0.1")));
    // After these calls a second context with the same identifier answers 2.5 and records the
    // call, while the first context answered 1.0.1.
    fixture::FixtureExtension::reset();
    fixture::FixtureExtension::standIn();
    auto recording =
        rt::ExtensionContext::createExtensionContext("com.tovik.extensions", std::nullopt);
    ASSERT_NE(recording, nullptr);
    EXPECT_TRUE(recording->call("getAppVersion").strictEquals(Value("2.5")));
    EXPECT_EQ(fixture::FixtureExtension::names(), Strings{"getAppVersion"});
    recording->dispose();
}

TEST_F(NativeTest, SetResolutionStoresPixelsShortSideFirstAndPointsLongSideFirst) {
    start();
    struct Case {
        int width, height;
        int x, y;            // stored pixels
        int pointW, pointH;  // DeviceWidth x DeviceHeight
    };
    // Whichever way round the sides come, the stored pixels put the short side first and the
    // points put the long side first. For example, 1334x750 stores 750,1334 and gives 666x374. The
    // case 1000x1472 gives points equal to its pixels, long side first.
    const Case cases[] = {
        {750, 1334, 750, 1334, 666, 374},     {1334, 750, 750, 1334, 666, 374},
        {1536, 2048, 1536, 2048, 1024, 768},  {640, 1136, 640, 1136, 568, 320},
        {640, 960, 640, 960, 480, 320},       {1080, 1920, 1080, 1920, 736, 414},
        {1242, 2208, 1242, 2208, 736, 414},   {828, 1472, 828, 1472, 736, 414},
        {1000, 1472, 1000, 1472, 1472, 1000}, {768, 1024, 768, 1024, 1024, 768},
    };
    auto& state = native();
    for (const Case& c : cases) {
        call("setResolution", {Value(c.width), Value(c.height)});
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(state.screen.screenResolutionX, c.x) << what;
        EXPECT_EQ(state.screen.screenResolutionY, c.y) << what;
        EXPECT_EQ(state.screen.DeviceWidth, c.pointW) << what;
        EXPECT_EQ(state.screen.DeviceHeight, c.pointH) << what;
    }
    // The manager's fetch threads log meanwhile: only this function's lines count here.
    Strings lines;
    for (const std::string& line : logLines()) {
        if (line.rfind("screenResolutionX:", 0) == 0 || line.rfind("DeviceWidth:", 0) == 0)
            lines.push_back(line);
    }
    // There must be two lines before indexing back from the end; the last case, 768x1024, wrote
    // them.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "screenResolutionX:768, screenResolutionY:1024");
    EXPECT_EQ(lines.back(), "DeviceWidth:1024, DeviceHeight:768");
}

TEST_F(NativeTest, SetResolutionReadsOnlyTwoArgumentsAndKeepsWhatItRead) {
    start();
    auto& state = native();
    // With a third argument, 640 and 960 store 320 and 480, unlike the two-argument case.
    call("setResolution", {Value(640), Value(960), Value(1)});
    EXPECT_EQ(state.screen.screenResolutionX, 320);
    EXPECT_EQ(state.screen.screenResolutionY, 480);
    EXPECT_EQ(state.screen.DeviceWidth, 480);
    // A single argument changes nothing.
    call("setResolution", {Value(640)});
    EXPECT_EQ(state.screen.screenResolutionX, 320);

    // The first value stays stored; nothing else changes.
    call("setResolution", {Value(750), Value("wide")});
    EXPECT_EQ(state.screen.screenResolutionX, 750);
    EXPECT_EQ(state.screen.screenResolutionY, 480);
    EXPECT_EQ(state.screen.DeviceWidth, 480);
    EXPECT_EQ(state.screen.DeviceHeight, 320);
    // A null first argument stops the reading, so 2000 is never stored.
    call("setResolution", {Value::null(), Value(2000)});
    EXPECT_EQ(state.screen.screenResolutionX, 750);
    EXPECT_EQ(state.screen.screenResolutionY, 480);
}

TEST_F(NativeTest, PopWindowHandsEveryReadableDialogToTheManager) {
    start();
    RecordingManager& manager = installManager();
    // The content mixes non-ASCII text with ASCII to show it reaches the manager unchanged.
    const Value t("Gift"), c("内容 ok"), ok("OK"), cancel("Later"), url("http://x/1");
    call("popWindow", {t, c, ok, cancel, url});
    // A null sixth argument, like a number, gives no action, shown as "(none)".
    call("popWindow", {t, c, ok, cancel, url, Value::null()});
    call("popWindow", {t, c, ok, cancel, url, Value("SetNotify")});
    call("popWindow", {t, c, ok, cancel, url, Value(7)});
    // Seven arguments: the sixth is not read as an action.
    call("popWindow", {t, c, ok, cancel, url, Value("Dummy"), Value("x")});
    // Empty texts still pass, and an empty action arrives as an empty string rather than as no
    // action.
    call("popWindow", {t, c, ok, cancel, Value(""), Value("")});
    EXPECT_EQ(manager.calls, (Strings{
                                 "showDialog(Gift,内容 ok,OK,Later,http://x/1,(none))",
                                 "showDialog(Gift,内容 ok,OK,Later,http://x/1,(none))",
                                 "showDialog(Gift,内容 ok,OK,Later,http://x/1,SetNotify)",
                                 "showDialog(Gift,内容 ok,OK,Later,http://x/1,(none))",
                                 "showDialog(Gift,内容 ok,OK,Later,http://x/1,(none))",
                                 "showDialog(Gift,内容 ok,OK,Later,,)",
                             }));
    manager.calls.clear();

    // A text that cannot be read means no dialog, whichever it is.
    for (int unreadable = 0; unreadable < 5; ++unreadable) {
        std::vector<Value> args = {t, c, ok, cancel, url, Value("Dummy")};
        args[unreadable] = Value::null();
        call("popWindow", args);
    }
    call("popWindow", {t, c, ok, cancel});
    EXPECT_TRUE(manager.calls.empty());
}

TEST_F(NativeTest, ForwardingFunctionsReachTheManagerOnlyWhileItExists) {
    start();
    // No manager: nothing happens, and the rating question answers false.
    call("popWindow", {Value("t"), Value("c"), Value("ok"), Value("no"), Value("u")});
    call("showAds");
    call("hideAds");
    call("disposeNativeCode");
    EXPECT_TRUE(call("rateForGame").strictEquals(Value(false)));

    RecordingManager& manager = installManager();
    bool gone = false;
    // The destructor sets gone, so the test can tell when the manager is destroyed.
    manager.gone = &gone;
    call("showAds");  // on the main thread the work runs at once
    EXPECT_EQ(manager.calls, Strings{"ShowAdwhirl"});
    call("hideAds");
    EXPECT_TRUE(call("rateForGame").strictEquals(Value(false)));
    manager.rated = true;
    EXPECT_TRUE(call("rateForGame").strictEquals(Value(true)));
    // initNativeCode and setNotShowMoreApps add nothing to the record.
    call("initNativeCode");
    call("setNotShowMoreApps");
    // disposeNativeCode calls the manager's dispose but keeps the manager alive, so gone stays
    // false.
    call("disposeNativeCode");
    EXPECT_EQ(manager.calls,
              (Strings{"ShowAdwhirl", "HideAdwhirl", "showRateAlert", "showRateAlert", "dispose"}));
    EXPECT_FALSE(gone);

    // The context finalizer releases the manager.
    context->dispose();
    EXPECT_TRUE(gone);
    EXPECT_EQ(native().managerInstance, nullptr);
}

TEST_F(NativeTest, StatusEventsFromSeveralThreadsArriveOnTheMainThreadInSendingOrder) {
    start();
    Strings heard;
    bool allOnMain = true;
    const auto mainThread = std::this_thread::get_id();
    // The listener records "code/level" and whether every event arrived on the test's own thread.
    context->addEventListener(rt::StatusEvent::STATUS, rt::Listener([&](rt::Event& event) {
                                  auto& status = static_cast<rt::StatusEvent&>(event);
                                  allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                                  heard.push_back(status.code() + "/" + status.level());
                              }));

    // The lock fixes the order in which the threads send; the runtime must keep it.
    std::mutex order;
    Strings sent;
    // The state is taken before the threads start, so all three send through the same state.
    const ext::native::NativeState& state = native();
    auto sender = [&](const std::string& name) {
        // Each thread sends 40 events. Only every tenth one carries a code, "key" plus its level.
        // For example, thread b at i=10 sends level "b10" with code "keyb10", which is heard as
        // "keyb10/b10".
        for (int i = 0; i < 40; ++i) {
            // The lock covers both sending and recording, so the order in sent is the order of
            // sending.
            std::lock_guard lock(order);
            const std::string level = name + std::to_string(i);
            ASSERT_EQ(ext::native::sendStatus(state, level, i % 10 == 0 ? "key" + level : ""),
                      FRE_OK);
            sent.push_back((i % 10 == 0 ? "key" + level : "") + "/" + level);
        }
    };
    std::thread a(sender, "a"), b(sender, "b"), c(sender, "c");
    a.join();
    b.join();
    c.join();
    // Events are queued, not delivered on the sending threads.
    EXPECT_TRUE(heard.empty());  // nothing before the main thread's next tick
    // Draining runs the queued deliveries on this thread, in queue order.
    runtime->mainQueue().drain();
    EXPECT_EQ(heard, sent);
    EXPECT_TRUE(allOnMain);

    // Once the context is finalized the events are refused and lost.
    context->dispose();
    // Once the context is finalized, sendStatus returns FRE_INVALID_ARGUMENT.
    EXPECT_EQ(ext::native::sendStatus(native(), "ReceiveAd"), FRE_INVALID_ARGUMENT);
}

}  // namespace
}  // namespace native_test

namespace {

// The facade keeps its context in a static. A program that exits while its runtime still runs
// (exit() from a library's error handler, such as the X display going away) disposes that
// context among the static destructors, which must find the runtime's registry of contexts
// still there.
TEST(NativeExit, ExitingWithTheFacadesContextOpenEndsCleanly) {
    // The threadsafe style re-runs the test binary for the child process, so the child starts
    // without the parent's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder data("bmx-native-exit");
    // The runtime sits in a static pointer that is never deleted, so it still runs when exit(0)
    // starts the static destructors. The child must exit with code 0; its stderr is not checked.
    EXPECT_EXIT(
        {
            rt::RuntimeOptions options;
            options.dataDir = data.path();
            options.device = true;
            static rt::Runtime* runtime = new rt::Runtime(options);
            dev::Device::start(*runtime, dev::DeviceProfile::standard());
            ext::GCExtension::init();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

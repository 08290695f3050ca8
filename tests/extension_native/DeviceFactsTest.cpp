/*
 * Checks that device facts (app version, memory, installed schemes, the debug log) reach scripts
 * as the device profile sets them. It also checks that every context start leaves exactly one
 * tagged daily reminder, whose text follows the user's first preferred language. Each test starts
 * a device through the NativeTest fixture, with a lambda adjusting the profile. It then calls
 * native functions by name and checks both the answers and the log lines. reminders() narrows the
 * application's scheduled notifications to the tagged ones, so the counts ignore any other
 * notification.
 */
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "device/app/Application.h"
#include "extension/native/Reminder.h"
#include "tests/extension_native/NativeFixture.h"

namespace native_test {
namespace {

using rt::Value;
using Strings = std::vector<std::string>;

// Keeps only notifications whose userInfo has an "id" entry equal to REMINDER_TAG, and skips those
// lacking the key, so a size of one means exactly one tagged reminder is scheduled.
std::vector<dev::LocalNotification> reminders() {
    std::vector<dev::LocalNotification> found;
    for (const auto& n : dev::Application::shared().scheduledLocalNotifications()) {
        auto id = n.userInfo.find("id");
        if (id != n.userInfo.end() && id->second == ext::native::REMINDER_TAG)
            found.push_back(n);
    }
    return found;
}

TEST_F(NativeTest, DeviceFactsComeFromTheProfile) {
    start("zh-hans", [](dev::DeviceProfile& p) { p.appVersion = "3.0.7"; });
    EXPECT_TRUE(call("getDeviceLang").strictEquals(Value("zh-Hans")));
    EXPECT_TRUE(call("getAppVersion").strictEquals(Value("3.0.7")));
    // A string argument is logged as "[Debug] <text>", but a null argument or no argument logs no
    // "[Debug]" line, which is why the count below expects exactly one.
    call("appDebug", {Value("3.0.7 é")});
    call("appDebug", {Value::null()});
    call("appDebug");
    const Strings lines = logLines();
    EXPECT_TRUE(logged("AppVersion:3.0.7"));
    EXPECT_TRUE(logged("[Debug] 3.0.7 é"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("[Debug]"); }),
              1);
}

TEST_F(NativeTest, MemoryAboveFourGibibytesAnswersItsLowBitsAndKeepsTheWhole) {
    // 2^32 + 350,000,000 = 4,644,967,296 bytes. Scripts get only the low 32 bits, 350,000,000,
    // while screen.deviceMemory and the log keep the full 64-bit value.
    const std::uint64_t memory = (std::uint64_t{1} << 32) + 350'000'000;
    start([&](dev::DeviceProfile& p) { p.memoryBytes = memory; });
    const Value answer = call("getDeviceMemory");
    ASSERT_TRUE(answer.isNumber());
    EXPECT_EQ(answer.toNumber(), 350'000'000.0);
    EXPECT_EQ(native().screen.deviceMemory, memory);
    EXPECT_TRUE(logged("Device Mem:" + std::to_string(memory)));
}

TEST_F(NativeTest, IsAppOnDeviceAsksThePlatformOnlyOnceTheServerHasSwitchedDialogsOn) {
    start([](dev::DeviceProfile& p) { p.installedSchemes = {"weixin"}; });
    // While bShowInnerMoreApps is on, even an installed scheme answers false and a null answers
    // true. The platform is not consulted, and the log line records the result as 0.
    EXPECT_TRUE(call("isAppOnDevice", {Value("weixin://")}).strictEquals(Value(false)));
    EXPECT_TRUE(call("isAppOnDevice", {Value::null()}).strictEquals(Value(true)));
    EXPECT_TRUE(logged("weixin://:0 ,bShowInnerMoreApps:yes"));

    // Once the switch is off, the platform is asked: the installed "weixin" scheme answers true
    // and an unknown one false. A null or absent argument still answers true.
    native().store.bShowInnerMoreApps = false;
    EXPECT_TRUE(call("isAppOnDevice", {Value("weixin://")}).strictEquals(Value(true)));
    EXPECT_TRUE(call("isAppOnDevice", {Value("fb://")}).strictEquals(Value(false)));
    EXPECT_TRUE(call("isAppOnDevice", {Value::null()}).strictEquals(Value(true)));
    EXPECT_TRUE(call("isAppOnDevice").strictEquals(Value(true)));
    EXPECT_TRUE(logged("weixin://:1 ,bShowInnerMoreApps:no"));
    EXPECT_TRUE(logged("fb://:0 ,bShowInnerMoreApps:no"));
}

TEST_F(NativeTest, EachContextReplacesTheReminderWithOneTwoDaysAhead) {
    start([](dev::DeviceProfile& p) { p.languages = {"en"}; });
    auto found = reminders();
    ASSERT_EQ(found.size(), 1u);
    // Opened before the first frame: two days after the date a headless run starts at.
    const double started =
        std::chrono::duration<double>(rt::Runtime::kHeadlessStartDate.time_since_epoch()).count();
    // 172800 seconds is 2 × 86,400, so the reminder fires exactly two days after the headless
    // start.
    EXPECT_EQ(found[0].fireDate, started + 172800.0);
    EXPECT_EQ(found[0].repeatInterval, dev::CalendarUnit::Day);
    EXPECT_EQ(found[0].alertBody, "Ready? May be more fun today\uFF5E\uFF5E\uFF5E");
    EXPECT_EQ(found[0].soundName, "default");
    EXPECT_EQ(found[0].userInfo,
              (std::map<std::string, std::string>{{"id", ext::native::REMINDER_TAG}}));
    EXPECT_FALSE(found[0].timeZone.empty());
    EXPECT_TRUE(logged("Language:en"));

    // A second context in the same process: still one reminder, scheduled anew.
    context->dispose();
    // A fresh context in the same process must replace the earlier reminder rather than add a
    // second one.
    open();
    found = reminders();
    ASSERT_EQ(found.size(), 1u);

    // A given text is kept as it is, even empty; cancelling removes the reminder.
    EXPECT_TRUE(ext::native::registerLocalNotification("", dev::CalendarUnit::Week));
    found = reminders();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].alertBody, "");
    EXPECT_EQ(found[0].repeatInterval, dev::CalendarUnit::Week);
    EXPECT_TRUE(ext::native::cancelLocalNotification());
    EXPECT_TRUE(reminders().empty());
    // Cancelling with no reminder scheduled still reports success.
    EXPECT_TRUE(ext::native::cancelLocalNotification());
}

TEST_F(NativeTest, TheReminderSpeaksTheUsersLanguage) {
    struct Case {
        Strings languages;
        std::string text;
    };
    // Only the first language decides. Simplified and traditional Chinese tags get their own
    // texts, while a bare "zh" or any other first language gets the "Ready?" text. An empty list
    // gets a different English text.
    const Case cases[] = {
        {{}, "hurry up,more fun and gifts today\uFF5E\uFF5E\uFF5E"},
        {{"zh-Hans"}, "来试试今天的运气\uFF0C挑战一下新纪录吧\uFF5E\uFF5E\uFF5E"},
        {{"zh-Hans-CN"}, "来试试今天的运气\uFF0C挑战一下新纪录吧\uFF5E\uFF5E\uFF5E"},
        {{"zh-Hant"}, "來試試今天的運氣\uFF0C挑戰一下新紀錄吧\uFF5E\uFF5E\uFF5E"},
        {{"zh-HK"}, "來試試今天的運氣\uFF0C挑戰一下新紀錄吧\uFF5E\uFF5E\uFF5E"},
        {{"zh-Hant-CN"}, "來試試今天的運氣\uFF0C挑戰一下新紀錄吧\uFF5E\uFF5E\uFF5E"},
        {{"zh-TW"}, "來試試今天的運氣\uFF0C挑戰一下新紀錄吧\uFF5E\uFF5E\uFF5E"},
        {{"zh", "zh-Hans"}, "Ready? May be more fun today\uFF5E\uFF5E\uFF5E"},
        {{"fr", "zh-TW"}, "Ready? May be more fun today\uFF5E\uFF5E\uFF5E"},
    };
    for (const Case& c : cases) {
        // Tears the device down before each case, so that every start begins from a fresh device
        // and its reminder count stands on its own.
        TearDown();
        start([&](dev::DeviceProfile& p) { p.languages = c.languages; });
        const auto found = reminders();
        ASSERT_EQ(found.size(), 1u);
        // The first language is streamed into the failure message, so a failing case can be
        // identified.
        EXPECT_EQ(found[0].alertBody, c.text) << (c.languages.empty() ? "" : c.languages[0]);
    }
}

}  // namespace
}  // namespace native_test

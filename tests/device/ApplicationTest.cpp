/*
 * Tests the device layer's application services on a runtime that DeviceFixture starts with a
 * profile. Covered: which URLs it can open, what opening one logs and records, local notifications
 * kept in the data folder, user defaults that fall back to the profile's languages, system facts
 * taken from the profile, and the device log written from several threads. Several tests call
 * startRuntime again to show what survives over the same data folder. The last ones check that a
 * device exists only while its runtime does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "device/app/Application.h"
#include "device/app/UserDefaults.h"
#include "device/core/DeviceLog.h"
#include "device/system/SystemInfo.h"
#include "device/ui/Screen.h"
#include "tests/device/DeviceFixture.h"

namespace {

using dev::Application;
using dev::CalendarUnit;
using dev::LocalNotification;
using dev::UserDefaults;

using ApplicationTest = DeviceFixture;

// Reads a file line by line without the newline characters; a file that cannot be opened gives an
// empty vector.
std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Accepted: http and https in any case, the store's scheme, and an installed scheme even with
// nothing after its colon. Refused: an uninstalled scheme, a scheme that only begins with an
// installed name, other schemes, and text with no proper scheme, with a space, with high bytes, or
// with a percent sign in the scheme.
TEST_F(ApplicationTest, CanOpenTheWebTheStoreAndInstalledAppsOnly) {
    // The phone profile has "fb" installed.
    const struct {
        const char* url;
        bool expected;
    } cases[] = {
        {"http://example.com/a?b=c", true},
        {"https://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"itms-apps://itunes.apple.com/app/id123", true},
        {"fb://profile", true},
        {"FB:", true},
        {"weixin://", false},  // not installed on this phone
        {"fbx://", false},
        {"mailto:someone@example.com", false},
        {"", false},
        {"example.com", false},
        {"://no-scheme", false},
        {"1http://x", false},
        {"http://exa mple.com", false},
        {"http://example.com/\xe4\xb8\xad", false},
        {"ht%tp://x", false},
    };
    const Application& app = Application::shared();
    for (const auto& c : cases)
        EXPECT_EQ(app.canOpenURL(c.url), c.expected) << c.url;
}

TEST_F(ApplicationTest, OpenedUrlsAreLoggedAndRememberedNeverOpened) {
    Application& app = Application::shared();
    EXPECT_TRUE(app.openURL("itms-apps://itunes.apple.com/app/id1"));
    // An uninstalled scheme returns false, is logged with a reason and is left out of openedURLs.
    EXPECT_FALSE(app.openURL("weixin://"));
    EXPECT_TRUE(app.openURL("fb://"));
    EXPECT_EQ(dev::Screen::current().noticeText(), "Opening fb://");
    EXPECT_EQ(app.openedURLs(),
              (std::vector<std::string>{"itms-apps://itunes.apple.com/app/id1", "fb://"}));
    const auto log = lines(dev::Device::current().folder() / "device.log");
    EXPECT_EQ(log,
              (std::vector<std::string>{"openURL: itms-apps://itunes.apple.com/app/id1",
                                        "openURL: weixin:// (no app opens it)", "openURL: fb://"}));
}

TEST_F(ApplicationTest, LocalNotificationsSurviveANewStartAndCancelByEquality) {
    LocalNotification reminder;
    reminder.fireDate = 1765800000.5;
    reminder.repeatInterval = CalendarUnit::Day;
    reminder.timeZone = "Europe/Oslo";
    reminder.soundName = "default";
    reminder.userInfo = {{"id", "reminder"}};
    // The second notification copies the first and changes only its body and repeat, so equality
    // must weigh those fields to tell the two apart.
    LocalNotification silent = reminder;
    silent.alertBody = "Ready? May be more fun today\xef\xbd\x9e";
    silent.repeatInterval = CalendarUnit::None;

    Application::shared().scheduleLocalNotification(reminder);
    Application::shared().scheduleLocalNotification(silent);
    // A fresh runtime over the same data folder must read both back, in the order they were
    // scheduled.
    startRuntime();
    EXPECT_EQ(Application::shared().scheduledLocalNotifications(),
              (std::vector<LocalNotification>{reminder, silent}));

    // This differs from reminder only in userInfo, so it does not compare equal to it.
    LocalNotification other = reminder;
    other.userInfo["id"] = "other";
    Application::shared().cancelLocalNotification(other);  // not scheduled: nothing changes
    Application::shared().cancelLocalNotification(reminder);
    startRuntime();
    EXPECT_EQ(Application::shared().scheduledLocalNotifications(),
              std::vector<LocalNotification>{silent});
    // Another device keeps its own.
    startRuntime("pad");
    EXPECT_TRUE(Application::shared().scheduledLocalNotifications().empty());
}

TEST_F(ApplicationTest, UserDefaultsAnswerTheProfileLanguagesUntilSetAndPersist) {
    startRuntime("zh-tw");
    // Before anything is set, AppleLanguages answers with the zh-tw profile's list, and an unset
    // key gives nullopt.
    EXPECT_EQ(UserDefaults::standard().stringArray("AppleLanguages"),
              (std::vector<std::string>{"zh-TW", "zh-Hant", "en"}));
    EXPECT_EQ(UserDefaults::standard().string("name"), std::nullopt);
    UserDefaults::standard().setString("name", "rider");
    UserDefaults::standard().setStringArray("AppleLanguages", {"en"});
    startRuntime("zh-tw");
    EXPECT_EQ(UserDefaults::standard().string("name"), "rider");
    EXPECT_EQ(UserDefaults::standard().stringArray("AppleLanguages"),
              std::vector<std::string>{"en"});
    // Reading a string key as an array gives an empty list, not an error.
    EXPECT_TRUE(UserDefaults::standard().stringArray("name").empty());
    UserDefaults::standard().remove("AppleLanguages");
    EXPECT_EQ(UserDefaults::standard().stringArray("AppleLanguages").front(), "zh-TW");
}

TEST_F(ApplicationTest, SystemFactsComeFromTheProfile) {
    startRuntime("pad");
    EXPECT_EQ(dev::realMemoryAvailable(), 4418424085ull);
    EXPECT_EQ(dev::bundleShortVersion(), "1.0.1");
    EXPECT_EQ(dev::machineName(), dev::Device::current().profile().machine);
    EXPECT_EQ(dev::systemVersion(), dev::Device::current().profile().systemVersion);
    // Each profile gets its own folder under the data folder's device directory, which is why the
    // pad start found no notifications.
    EXPECT_EQ(dev::Device::current().folder(), data_.path() / "device" / "pad");
}

TEST_F(ApplicationTest, TheLogTakesWholeLinesFromEveryThreadAndNothingWithoutADevice) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                dev::log("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (auto& t : threads)
        t.join();
    dev::log("two\nlines");
    const auto path = dev::Device::current().folder() / "device.log";
    const auto log = lines(path);
    // Four threads writing 50 lines each, plus the final call, make 201 lines. Every earlier line
    // must begin with "thread ", so no write landed inside another line. The embedded newline
    // comes out as a space.
    ASSERT_EQ(log.size(), 201u);
    for (std::size_t i = 0; i + 1 < log.size(); ++i)
        EXPECT_EQ(log[i].rfind("thread ", 0), 0u) << log[i];
    EXPECT_EQ(log.back(), "two lines");

    endRuntime();
    EXPECT_FALSE(dev::Device::running());
    // With the runtime ended there is no device, so this line is dropped rather than appended.
    dev::log("dropped");
    EXPECT_EQ(lines(path).size(), 201u);
    // A runtime started without Device::start has no device, so current() and shared() throw.
    rt::Runtime bare;
    EXPECT_FALSE(dev::Device::running());
    EXPECT_THROW(dev::Device::current(), std::logic_error);
    EXPECT_THROW(Application::shared(), std::logic_error);
}

TEST_F(ApplicationTest, ADeviceStartsOncePerRuntime) {
    EXPECT_TRUE(dev::Device::running());
    // The fixture's constructor has already started a device on this runtime, so a second start
    // throws.
    EXPECT_THROW(dev::Device::start(runtime(), dev::DeviceProfile::standard()), std::logic_error);
}

}  // namespace

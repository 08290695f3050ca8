// The dates the extension reads are the run's: a headless run's do not depend on when it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "device/app/Application.h"
#include "extension/native/Reminder.h"
#include "tests/extension_native/MoreAppsFixture.h"

namespace native_test {
namespace {

struct RunDates {
    std::vector<int> sheetOrder;
    double reminderDate = 0;
};

class RunDateTest : public MoreAppsTest {
  protected:
    // A run started when the machine's calendar reads `machineSeconds`: the reminder the context
    // sets as it opens, and the sheet's order a second and a half later.
    RunDates runAt(std::int64_t machineSeconds, bool headless) {
        adjustRuntime = [=](rt::RuntimeOptions& o) {
            o.headless = headless;
            o.systemClock = [=] {
                return std::chrono::system_clock::time_point(std::chrono::seconds(machineSeconds));
            };
        };
        start();
        native().store.showNativeMore = true;
        step(45);
        manager().reloadMoreApps();
        RunDates dates{listed(), 0};
        for (const auto& n : dev::Application::shared().scheduledLocalNotifications()) {
            if (n.userInfo.count("id") && n.userInfo.at("id") == ext::native::REMINDER_TAG)
                dates.reminderDate = n.fireDate;
        }
        TearDown();
        return dates;
    }
};

TEST_F(RunDateTest, TwoHeadlessRunsAtDifferentTimesSortTheSheetAndDateTheReminderAlike) {
    const std::int64_t early = 1800000000, late = early + 86400 + 17;
    const RunDates first = runAt(early, true), second = runAt(late, true);
    EXPECT_EQ(second.sheetOrder, first.sheetOrder);
    EXPECT_EQ(second.reminderDate, first.reminderDate);
    EXPECT_EQ(
        first.reminderDate,
        std::chrono::duration<double>(rt::Runtime::kHeadlessStartDate.time_since_epoch()).count() +
            ext::native::REMINDER_DELAY_SECONDS);

    // Window runs read the machine's calendar, and so differ.
    const RunDates window = runAt(early, false), laterWindow = runAt(late, false);
    EXPECT_NE(laterWindow.sheetOrder, window.sheetOrder);
    EXPECT_EQ(window.reminderDate,
              static_cast<double>(early) + ext::native::REMINDER_DELAY_SECONDS);
    EXPECT_EQ(laterWindow.reminderDate,
              static_cast<double>(late) + ext::native::REMINDER_DELAY_SECONDS);
}

}  // namespace
}  // namespace native_test

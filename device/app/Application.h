#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/core/DeviceRecord.h"

namespace rt {
class Runtime;
}

namespace dev {

enum class CalendarUnit : int {
    None = 0,
    Year = 4,
    Month = 8,
    Day = 16,
    Hour = 32,
    Minute = 64,
    Second = 128,
    Week = 256,
    Weekday = 512,
    WeekdayOrdinal = 1024
};

struct LocalNotification {
    double fireDate = 0;  // seconds since 1970-01-01 UTC (wall clock)
    CalendarUnit repeatInterval = CalendarUnit::None;
    std::string timeZone;  // the device's default time zone name
    std::optional<std::string> alertBody;
    std::string soundName;  // "default" for the platform's default sound
    std::map<std::string, std::string> userInfo;
    bool operator==(const LocalNotification&) const = default;
};

// The application object of the device: URLs and local notifications. Nothing leaves the
// machine: an opened URL is logged and remembered, never handed to a browser. Scheduled local
// notifications are kept in LocalNotifications.json in the device folder, so a later start of
// the same device finds them. Main thread.
class Application {
  public:
    // Of the current device; throws std::logic_error without one.
    static Application& shared();

    explicit Application(rt::Runtime& runtime);

    // http, https and itms-apps always; another scheme only when the profile lists it as
    // installed; false for text that is not a URL.
    bool canOpenURL(const std::string& url) const;
    // Logs "openURL: <url>" and remembers the URL when it can be opened; true if it could.
    bool openURL(const std::string& url);
    bool supportsLocalNotifications() const { return true; }
    std::vector<LocalNotification> scheduledLocalNotifications() const { return scheduled_; }
    void scheduleLocalNotification(const LocalNotification& notification);
    // Cancels the scheduled notifications equal to this one.
    void cancelLocalNotification(const LocalNotification& notification);
    // The URLs opened so far, oldest first.
    std::vector<std::string> openedURLs() const { return opened_; }

  private:
    void save() const;

    std::vector<std::string> installedSchemes_;
    DeviceRecord record_;
    std::vector<LocalNotification> scheduled_;
    std::vector<std::string> opened_;
};

}  // namespace dev

#include "extension/native/Reminder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "device/core/DeviceFiles.h"
#include "device/core/DeviceLog.h"
#include "device/system/Calendar.h"
#include "extension/native/Language.h"

namespace ext::native {

namespace {

// The wave dashes are U+FF5E FULLWIDTH TILDE and the Chinese commas U+FF0C FULLWIDTH COMMA.
std::string reminderText(const std::optional<std::string>& language) {
    if (!language)
        return "hurry up,more fun and gifts today\uFF5E\uFF5E\uFF5E";
    switch (languageOf(*language)) {
        case Language::SimplifiedChinese:
            return "来试试今天的运气\uFF0C挑战一下新纪录吧\uFF5E\uFF5E\uFF5E";
        case Language::TraditionalChinese:
            return "來試試今天的運氣\uFF0C挑戰一下新紀錄吧\uFF5E\uFF5E\uFF5E";
        case Language::English:
            break;
    }
    return "Ready? May be more fun today\uFF5E\uFF5E\uFF5E";
}

// Cancels the first scheduled notification that carries the reminder tag.
void cancelReminder(dev::Application& application) {
    for (const auto& notification : application.scheduledLocalNotifications()) {
        auto id = notification.userInfo.find("id");
        if (id != notification.userInfo.end() && id->second == REMINDER_TAG) {
            application.cancelLocalNotification(notification);
            return;
        }
    }
}

// The name of the machine's time zone, which the simulated phone takes as its own: $TZ, else the
// zone /etc/localtime points into, else /etc/timezone, else UTC.
std::string defaultTimeZone() {
    if (const char* tz = std::getenv("TZ"); tz && *tz)
        return tz[0] == ':' ? std::string(tz + 1) : std::string(tz);
    std::error_code error;
    const auto target = std::filesystem::read_symlink("/etc/localtime", error).generic_string();
    if (const auto at = target.find("zoneinfo/"); !error && at != std::string::npos)
        return target.substr(at + 9);
    // A zone's name, a line of a few dozen bytes; anything larger is no such file.
    const rt::FileRead file = dev::readDeviceFile("/etc/timezone", 1024);
    if (const std::string name = file.text.substr(0, file.text.find('\n')); !name.empty())
        return name;
    return "UTC";
}

double secondsSince1970() {
    using namespace std::chrono;
    return duration<double>(dev::currentDate().time_since_epoch()).count();
}

}  // namespace

bool registerLocalNotification(const std::optional<std::string>& text, dev::CalendarUnit unit) {
    dev::Application& application = dev::Application::shared();
    if (!application.supportsLocalNotifications())
        return false;
    cancelReminder(application);

    std::string body;
    if (text) {
        body = *text;
    } else {
        const auto language = preferredLanguage();
        if (language)
            dev::log("Language:" + *language);
        body = reminderText(language);
    }
    dev::LocalNotification notification;
    notification.fireDate = secondsSince1970() + REMINDER_DELAY_SECONDS;
    notification.repeatInterval = unit;
    notification.timeZone = defaultTimeZone();
    notification.alertBody = body;
    dev::log(body);
    notification.soundName = "default";
    notification.userInfo = {{"id", REMINDER_TAG}};
    application.scheduleLocalNotification(notification);
    return true;
}

bool cancelLocalNotification() {
    dev::Application& application = dev::Application::shared();
    if (!application.supportsLocalNotifications())
        return false;
    cancelReminder(application);
    return true;
}

}  // namespace ext::native

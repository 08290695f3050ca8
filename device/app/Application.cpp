/*
 * Answers whether a URL can be opened from its scheme, pretends to open it (a log line, a
 * remembered URL, an on-screen notice), and keeps the scheduled local notifications in a JSON
 * record. The constructor lower-cases the profile's installed schemes and loads the list under the
 * "scheduled" key. After that, every schedule or cancel rewrites the whole file through save(). A
 * record that fails to convert is set aside, and the list starts empty.
 */
#include "device/app/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "device/core/Device.h"
#include "device/core/DeviceFiles.h"
#include "device/core/DeviceLog.h"
#include "device/core/DeviceRecord.h"
#include "device/ui/Screen.h"
#include "runtime/core/Runtime.h"

namespace dev {

namespace {

using json = nlohmann::json;

// How long the notice of an opened link stays on the screen.
constexpr double kNoticeSeconds = 3.0;

// Lower-cases byte by byte; the unsigned char cast keeps std::tolower defined for bytes above 127.
std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The scheme of a URL, lower case, or "" when the text is not a URL: a scheme (a letter, then
// letters, digits, "+", "-" or "."), a colon, and only characters a URL may hold unescaped.
std::string schemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(url[0])))
        return "";
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return "";
    }
    static const std::string unsafe = " \"<>\\^`{|}";
    for (const char ch : url) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f || unsafe.find(ch) != std::string::npos)
            return "";
    }
    return lower(url.substr(0, colon));
}

json toJson(const LocalNotification& n) {
    return {
        {"fireDate", n.fireDate},   {"repeatInterval", static_cast<int>(n.repeatInterval)},
        {"timeZone", n.timeZone},   {"alertBody", n.alertBody ? json(*n.alertBody) : json(nullptr)},
        {"soundName", n.soundName}, {"userInfo", n.userInfo}};
}

LocalNotification fromJson(const json& j) {
    LocalNotification n;
    n.fireDate = j.at("fireDate").get<double>();
    // get<int> of a fraction or of a number beyond int would be undefined.
    const json& interval = j.at("repeatInterval");
    // Rejects 2.5 and -1 before the conversion; any whole number from 0 to INT_MAX is let through,
    // not only the listed units.
    if (!interval.is_number_integer() || interval.get<std::int64_t>() < 0 ||
        interval.get<std::int64_t>() > std::numeric_limits<int>::max())
        throw std::runtime_error("repeatInterval is not a calendar unit");
    n.repeatInterval = static_cast<CalendarUnit>(interval.get<int>());
    n.timeZone = j.at("timeZone").get<std::string>();
    if (!j.at("alertBody").is_null())
        n.alertBody = j.at("alertBody").get<std::string>();
    n.soundName = j.at("soundName").get<std::string>();
    n.userInfo = j.at("userInfo").get<std::map<std::string, std::string>>();
    return n;
}

}  // namespace

Application& Application::shared() {
    // Called only for its check: without a device it throws before the runtime makes an
    // Application state.
    Device::current();
    return rt::Runtime::current().state<Application>();
}

Application::Application(rt::Runtime&)
    : record_(Device::current().folder() / "LocalNotifications.json", "LocalNotifications") {
    const Device& device = Device::current();
    for (const auto& scheme : device.profile().installedSchemes)
        installedSchemes_.push_back(lower(scheme));
    const auto doc = record_.load();
    if (!doc)
        return;
    // at("scheduled") also throws when the key is missing. Clearing drops the items converted
    // before the failure, so no half-read list stays.
    try {
        for (const auto& item : doc->at("scheduled"))
            scheduled_.push_back(fromJson(item));
    } catch (const std::exception& e) {
        scheduled_.clear();
        record_.setAside(e.what());
    }
}

bool Application::canOpenURL(const std::string& url) const {
    const std::string scheme = schemeOf(url);
    if (scheme.empty())
        return false;
    if (scheme == "http" || scheme == "https" || scheme == "itms-apps")
        return true;
    // Both sides are lower case, so a profile entry "FB" matches "fb:..." URLs.
    return std::find(installedSchemes_.begin(), installedSchemes_.end(), scheme) !=
           installedSchemes_.end();
}

bool Application::openURL(const std::string& url) {
    if (!canOpenURL(url)) {
        log("openURL: " + url + " (no app opens it)");
        return false;
    }
    log("openURL: " + url);
    opened_.push_back(url);
    // Nothing is opened for real: the player sees where the link would have gone.
    if (Screen::installed())
        Screen::current().showNotice("Opening " + url, kNoticeSeconds);
    return true;
}

void Application::scheduleLocalNotification(const LocalNotification& notification) {
    scheduled_.push_back(notification);
    save();
}

void Application::cancelLocalNotification(const LocalNotification& notification) {
    // Removes every element equal in all six fields, and saves even when nothing matched.
    std::erase(scheduled_, notification);
    save();
}

void Application::save() const {
    if (record_.leftUnread())
        return;
    json list = json::array();
    for (const auto& n : scheduled_)
        list.push_back(toJson(n));
    std::string why;
    // A failure is only logged; the in-memory list keeps the change.
    if (!writeDeviceFile(record_.path(), json{{"scheduled", list}}.dump(1) + "\n", why))
        log("LocalNotifications: not saved: " + why);
}

}  // namespace dev

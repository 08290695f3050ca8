/*
 * Keeps the defaults as one JSON object, loaded from the device record at construction. Each
 * setter or remove changes that object and rewrites the whole file through synchronize().
 */
#include "device/app/UserDefaults.h"

#include "device/core/Device.h"
#include "device/core/DeviceFiles.h"
#include "device/core/DeviceLog.h"
#include "device/core/DeviceRecord.h"
#include "runtime/core/Runtime.h"

namespace dev {

namespace {

constexpr const char* kLanguages = "AppleLanguages";

}  // namespace

UserDefaults& UserDefaults::standard() {
    Device::current();
    return rt::Runtime::current().state<UserDefaults>();
}

UserDefaults::UserDefaults(rt::Runtime&)
    : record_(Device::current().folder() / "UserDefaults.json", "UserDefaults") {
    const Device& device = Device::current();
    languages_ = device.profile().languages;
    auto parsed = record_.load();
    if (!parsed)
        return;
    // A file that parses to something other than an object is set aside, and the defaults start
    // empty.
    if (parsed->is_object())
        values_ = std::move(*parsed);
    else
        record_.setAside("not a JSON object");
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

std::vector<std::string> UserDefaults::stringArray(const std::string& key) const {
    auto it = values_.find(key);
    // The languages fallback holds only while the key is absent: a stored value, even an empty
    // array, wins, and remove() brings the fallback back.
    if (it == values_.end())
        return key == kLanguages ? languages_ : std::vector<std::string>{};
    std::vector<std::string> out;
    if (!it->is_array())
        return out;
    for (const auto& item : *it) {
        // One non-string element empties the whole answer: ["en", 1] gives {}.
        if (!item.is_string())
            return {};
        out.push_back(item.get<std::string>());
    }
    return out;
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    synchronize();
}

void UserDefaults::setStringArray(const std::string& key, const std::vector<std::string>& value) {
    values_[key] = value;
    synchronize();
}

void UserDefaults::remove(const std::string& key) {
    values_.erase(key);
    synchronize();
}

bool UserDefaults::synchronize() {
    // Nothing is written while the record is left unread, so the unread file is not overwritten.
    if (record_.leftUnread())
        return false;
    std::string why;
    if (writeDeviceFile(record_.path(), values_.dump(1) + "\n", why))
        return true;
    log("UserDefaults: not saved: " + why);
    return false;
}

}  // namespace dev

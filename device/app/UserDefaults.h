#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "device/core/DeviceRecord.h"

namespace rt {
class Runtime;
}

namespace dev {

// The device's user defaults: a JSON object kept in UserDefaults.json in the device folder,
// written atomically at every change. "AppleLanguages" answers the profile's languages until
// it is set. Main thread.
class UserDefaults {
  public:
    // Of the current device; throws std::logic_error without one.
    static UserDefaults& standard();

    explicit UserDefaults(rt::Runtime& runtime);

    std::optional<std::string> string(const std::string& key) const;
    // The key's array of text; empty when the key is unset or holds something else.
    std::vector<std::string> stringArray(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);
    void setStringArray(const std::string& key, const std::vector<std::string>& value);
    void remove(const std::string& key);
    // Writes the values atomically (every change already does); false when that failed, or when
    // the file was left unread at the start (see DeviceRecord).
    bool synchronize();

  private:
    DeviceRecord record_;
    std::vector<std::string> languages_;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace dev

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dev {

// JSON of outside origin (a server's reply, a file): the document, or nlohmann's errors on text
// that is not JSON and std::runtime_error on one nested deeper than 512 arrays and objects, so
// that nothing walking it runs out of stack.
nlohmann::json parseOutsideJson(std::string_view text);

// Whether the value is a whole number a std::int64_t holds (the JSON reader keeps larger ones
// as unsigned).
bool isInt64(const nlohmann::json& value);

// A JSON record the device keeps in its folder (UserDefaults.json, GameService.json ...), read
// the way the game reads its save record. Main thread or the owner's lock.
class DeviceRecord {
  public:
    static constexpr std::size_t maxBytes = 16 * 1024 * 1024;

    // owner: the name that starts each log line ("UserDefaults").
    DeviceRecord(std::filesystem::path path, std::string owner);

    const std::filesystem::path& path() const { return path_; }

    // The record's document; empty when there is none, or when it was not read:
    // - one that should not be read (not a regular file: a pipe, a device, a folder; larger than
    //   maxBytes; a link to nothing; unreadable) is left where it is, and leftUnread() is true
    //   from then on: the owner does not write over it in this run;
    // - one that is not JSON or nests too deep is damaged and set aside.
    // Either way the log has one line that names the file and why.
    std::optional<nlohmann::json> load();

    // Moves a damaged record aside to "<file>.corrupt-<UTC time>" and logs one line with the
    // problem; leaves it unread when it cannot be moved.
    void setAside(const std::string& problem);

    bool leftUnread() const { return leftUnread_; }

  private:
    void leaveUnread(const std::string& reason);

    std::filesystem::path path_;
    std::string owner_;
    bool leftUnread_ = false;
};

}  // namespace dev

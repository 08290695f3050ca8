#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ext::native {

// One entry of the house-ad list as the server sent it. Its values stay changeable ("enable" and
// "idleEnable" are switched off later) while other threads read it, so every access locks.
class HouseAdEntry {
  public:
    explicit HouseAdEntry(nlohmann::json fields);

    // A JSON number or a numeric string, read as an integer (a string without leading digits
    // reads 0); nothing when the key is missing or holds anything else.
    std::optional<int> integer(const std::string& key) const;
    // A JSON string; nothing otherwise.
    std::optional<std::string> text(const std::string& key) const;
    void setInteger(const std::string& key, int value);

  private:
    mutable std::mutex mutex_;
    nlohmann::json fields_;
};

// The list is replaced whole, never changed in place: a thread that holds it keeps walking the
// entries it took, however often the list is replaced meanwhile.
using HouseAdList = std::vector<std::shared_ptr<HouseAdEntry>>;

// The list in a reply body: a JSON array (an entry that is no object has no keys). Nothing when
// the body is no JSON array. `error` says why when nothing could be read: bytes that are not
// UTF-8 text, no JSON, or JSON that does not start with an array or an object (an object is
// read, but is no list).
std::shared_ptr<const HouseAdList> parseHouseAdList(const std::string& body, std::string& error);

}  // namespace ext::native

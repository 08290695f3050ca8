#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace rt {
class Runtime;
}

namespace dev {

// What the store page shows of an item: its title, a short line and its icon's bytes (PNG),
// which stay the program's own (they are decoded when a page opens, never copied).
struct StoreItem {
    std::string title;
    std::string line;
    std::span<const std::uint8_t> icon;
};

// The items the device's store knows, by store item id (decimal digits). The program fills it
// at start; an item it does not hold is still a valid item: its page shows the item number.
// One per runtime. Main thread.
class StoreItems {
  public:
    // Of the current runtime.
    static StoreItems& current();
    static StoreItems& of(rt::Runtime& runtime);

    // Adds an item, or replaces the one of the same id.
    void add(const std::string& id, std::string title, std::string line,
             std::span<const std::uint8_t> icon = {});
    // Null when the id is not held.
    const StoreItem* find(const std::string& id) const;

  private:
    std::map<std::string, StoreItem, std::less<>> items_;
};

}  // namespace dev

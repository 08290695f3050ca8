/*
 * Keeps one table of store items per runtime, stored in that runtime's state; add overwrites any
 * entry with the same id, and find returns a pointer into the map or null.
 */
#include "device/store/StoreItems.h"

#include "runtime/core/Runtime.h"

namespace dev {

StoreItems& StoreItems::current() {
    return of(rt::Runtime::current());
}

StoreItems& StoreItems::of(rt::Runtime& runtime) {
    return runtime.state<StoreItems>();
}

void StoreItems::add(const std::string& id, std::string title, std::string line,
                     std::span<const std::uint8_t> icon) {
    // The icon span is stored as given, so it goes on pointing at the caller's bytes.
    items_[id] = StoreItem{std::move(title), std::move(line), icon};
}

const StoreItem* StoreItems::find(const std::string& id) const {
    const auto it = items_.find(id);
    return it == items_.end() ? nullptr : &it->second;
}

}  // namespace dev

/*
 * Keeps observers as a flat list of entries, each with a unique id from a counter. Removals filter
 * the list by observer token and, optionally, by name; post calls the matching entries by id.
 */
#include "device/app/NotificationCenter.h"

#include <algorithm>

#include "device/core/Device.h"
#include "runtime/core/Runtime.h"

namespace dev {

NotificationCenter& NotificationCenter::defaultCenter() {
    Device::current();
    return rt::Runtime::current().state<NotificationCenter>();
}

NotificationCenter::NotificationCenter(rt::Runtime&) {}

void NotificationCenter::addObserver(const void* observer, const std::string& name,
                                     Callback callback) {
    // The same observer and name may be added twice; both entries are then called.
    entries_.push_back({nextId_++, observer, name, std::move(callback)});
}

void NotificationCenter::removeObserver(const void* observer) {
    std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    std::erase_if(entries_,
                  [&](const Entry& e) { return e.observer == observer && e.name == name; });
}

void NotificationCenter::post(const std::string& name) {
    // Ids are gathered first, so entries added by a callback are not in this post. Each id is then
    // looked up afresh, because a callback may remove entries or make the vector reallocate.
    std::vector<std::uint64_t> due;
    for (const Entry& e : entries_) {
        if (e.name == name)
            due.push_back(e.id);
    }
    for (std::uint64_t id : due) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.id == id; });
        if (it == entries_.end())
            continue;
        // A copy: the callback may remove itself.
        Callback callback = it->callback;
        callback(name);
    }
}

}  // namespace dev

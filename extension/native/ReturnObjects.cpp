/*
 * Keeps results in one map behind one mutex, so any thread may call put, store, take and contains.
 * A key given to store is fresh; put replaces whatever a key held, and take returns a result once
 * and then forgets it.
 */
#include "extension/native/ReturnObjects.h"

#include <limits>

namespace ext::native {

void ReturnObjects::put(const std::string& key, std::any result) {
    std::lock_guard lock(mutex_);
    byKey_[key] = std::move(result);
}

std::string ReturnObjects::store(std::any result) {
    std::lock_guard lock(mutex_);
    // The range starts at 0, so a key never carries a minus sign.
    std::uniform_int_distribution<long> draw(0, std::numeric_limits<long>::max());
    std::string key;
    do
        key = std::to_string(draw(draws_));
    while (byKey_.contains(key));
    byKey_.emplace(key, std::move(result));
    return key;
}

std::optional<std::any> ReturnObjects::take(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = byKey_.find(key);
    if (it == byKey_.end())
        return std::nullopt;
    // The value is moved out before the erase, because erasing the node destroys what it holds.
    std::any result = std::move(it->second);
    byKey_.erase(it);
    return result;
}

bool ReturnObjects::contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return byKey_.contains(key);
}

}  // namespace ext::native

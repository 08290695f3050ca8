/*
 * Parses a JSON list of house ads and wraps each element in an entry that answers typed lookups by
 * key. parseHouseAdList checks that the body is UTF-8, parses it, and builds a list only when the
 * top level is an array. Each HouseAdEntry keeps its fields as a JSON object, and every accessor
 * takes the entry's mutex, so reads and setInteger never overlap.
 */
#include "extension/native/HouseAdList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "device/core/DeviceRecord.h"

#include "extension/native/ServerReplies.h"

namespace ext::native {

// An element that is not an object is replaced by an empty object, so every lookup on it finds
// nothing.
HouseAdEntry::HouseAdEntry(nlohmann::json fields)
    : fields_(fields.is_object() ? std::move(fields) : nlohmann::json::object()) {}

std::optional<int> HouseAdEntry::integer(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = fields_.find(key);
    if (it == fields_.end())
        return std::nullopt;
    // Unsigned numbers are checked first. Example: 3000000000 is clamped to 2147483647.
    if (it->is_number_unsigned())
        return static_cast<int>(std::min<unsigned long long>(it->get<unsigned long long>(),
                                                             std::numeric_limits<int>::max()));
    if (it->is_number_integer())
        return static_cast<int>(std::clamp<long long>(it->get<long long>(),
                                                      std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    // Example: 3.9 gives 3, -3.9 gives -3, NaN gives 0, and 1e12 gives int's maximum.
    if (it->is_number()) {
        // Truncated towards zero and held to int's range, as the numeric strings are.
        const double value = it->get<double>();
        if (std::isnan(value))
            return 0;
        if (value >= static_cast<double>(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (value <= static_cast<double>(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
    // Example: "42abc" gives 42 and "abc" gives 0. strtoll saturates at long long's range before
    // the clamp to int's range.
    if (it->is_string()) {
        // As the platform reads a numeric string: leading digits, clamped, 0 without any.
        const long long value =
            std::strtoll(it->get_ref<const std::string&>().c_str(), nullptr, 10);
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        if (value < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
    // Any other type, such as a bool, null, object or array, counts as absent.
    return std::nullopt;
}

std::optional<std::string> HouseAdEntry::text(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = fields_.find(key);
    // Only a JSON string answers; a number under the key does not become text.
    if (it == fields_.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

void HouseAdEntry::setInteger(const std::string& key, int value) {
    std::lock_guard lock(mutex_);
    // Overwrites any value or type already stored under the key, and adds the key if it is absent.
    fields_[key] = value;
}

std::shared_ptr<const HouseAdList> parseHouseAdList(const std::string& body, std::string& error) {
    // Text that fails the UTF-8 check is rejected before parsing, with its own message.
    if (!isUtf8(body)) {
        error = "Unable to convert data to string.";
        return nullptr;
    }
    nlohmann::json doc;
    try {
        doc = dev::parseOutsideJson(body);
    } catch (const nlohmann::json::exception& e) {
        // The library's message is cut to 200 characters.
        error = std::string(e.what()).substr(0, 200);
        return nullptr;
    } catch (const std::runtime_error& e) {
        error = e.what();
        return nullptr;
    }
    if (!doc.is_array() && !doc.is_object()) {
        error = "JSON text did not start with array or object.";
        return nullptr;
    }
    // Only an array becomes a list; an object passes the check above but still answers null.
    if (!doc.is_array())
        return nullptr;
    auto list = std::make_shared<HouseAdList>();
    // Each element is moved out of the parsed document into its entry instead of being copied.
    for (auto& item : doc)
        list->push_back(std::make_shared<HouseAdEntry>(std::move(item)));
    return list;
}

}  // namespace ext::native

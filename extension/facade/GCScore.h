#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "extension/facade/GCPlayer.h"
#include "runtime/value/Value.h"

namespace ext {

// One leaderboard score as native code reports it.
struct GCScore {
    static constexpr const char* CLASS_NAME = "com.tovik.extensions.GCScore";

    std::string category;
    std::int32_t value = 0;
    std::string formattedValue;
    std::optional<double> date;  // milliseconds since 1970-01-01 00:00 UTC; none when null
    std::shared_ptr<GCPlayer> player;
    std::int32_t rank = 0;

    static void dummy();
    // Makes the class known to native code, which builds instances by its name.
    static void define();
    // The record a runtime value holds; null when it is not a GCScore.
    static std::shared_ptr<GCScore> fromValue(const rt::Value& value);
};

}  // namespace ext

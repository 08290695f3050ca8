#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "extension/facade/GCScore.h"
#include "runtime/value/Value.h"

namespace ext {

// A loaded leaderboard (or the local player's score in one) as native code reports it.
struct GCLeaderboard {
    static constexpr const char* CLASS_NAME = "com.tovik.extensions.GCLeaderboard";
    static constexpr const char* SCORES_CLASS_NAME = "Vector.<com.tovik.extensions.GCScore>";

    std::int32_t timeScope = 0;
    std::int32_t playerScope = 0;
    std::string category;
    std::string title;
    std::int32_t rangeStart = 0;
    std::int32_t rangeLength = 0;
    std::vector<std::shared_ptr<GCScore>> scores;
    std::shared_ptr<GCScore> localPlayerScore;
    std::int32_t rangeMax = 0;

    static void dummy();
    // Makes the class known to native code, which builds instances by its name.
    static void define();
    // The record a runtime value holds; null when it is not a GCLeaderboard.
    static std::shared_ptr<GCLeaderboard> fromValue(const rt::Value& value);
};

}  // namespace ext

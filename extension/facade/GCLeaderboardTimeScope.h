#pragma once

#include <cstdint>

namespace ext {

// Which period of scores a leaderboard request covers.
struct GCLeaderboardTimeScope {
    static constexpr std::int32_t today = 0;
    static constexpr std::int32_t week = 1;
    static constexpr std::int32_t allTime = 2;

    static void dummy();
};

}  // namespace ext

#pragma once

#include <cstdint>

namespace ext {

// Whose scores a leaderboard request covers.
struct GCLeaderboardPlayerScope {
    static constexpr std::int32_t global = 0;
    static constexpr std::int32_t friends = 1;

    static void dummy();
};

}  // namespace ext

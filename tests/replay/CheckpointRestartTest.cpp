// Every checkpoint of every level is a fair place to start again: a rider brought back there
// survives standing still and pedalling away from a standstill.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "replay/CheckpointRestart.h"

namespace {

constexpr int RIDING = 30;  // the first second of riding
constexpr int STANDING = 3 * RIDING;

class LevelRestarts : public testing::TestWithParam<int> {};

TEST_P(LevelRestarts, SurviveAtEveryCheckpoint) {
    const int level = GetParam();
    const auto places = checkpointsOf(level);
    for (int k = 1; k <= static_cast<int>(places.size()); ++k) {
        const std::string where = "level " + std::to_string(level) + " checkpoint " +
                                  std::to_string(k) + " at x " +
                                  std::to_string(places[static_cast<std::size_t>(k) - 1].x);
        EXPECT_EQ(framesSurvived(level, k, noInput(), STANDING), STANDING) << where << ", no input";
        EXPECT_EQ(framesSurvived(level, k, steadyPedalling(RIDING), RIDING), RIDING)
            << where << ", steady pedalling";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRestarts, testing::Range(1, 16),
                         [](const testing::TestParamInfo<int>& test) {
                             return "level" + std::to_string(test.param);
                         });

TEST(CheckpointRestart, SeesTheRiderDieAndRefusesAMissingCheckpoint) {
    // Pedalling blind without ever jumping ends in the first pit or hazard.
    const int long_ride = 900;
    EXPECT_LT(framesSurvived(9, 2, steadyPedalling(long_ride), long_ride), long_ride);
    EXPECT_TRUE(checkpointsOf(1).empty());
    EXPECT_THROW(framesSurvived(1, 1, noInput(), 10), std::out_of_range);
}

TEST(CheckpointRestart, ProbeTriesDistinctPatterns) {
    const auto patterns = probePatterns(RIDING);
    ASSERT_EQ(patterns.size(), 162u);
    for (std::size_t i = 0; i < patterns.size(); ++i)
        for (std::size_t j = i + 1; j < patterns.size(); ++j)
            ASSERT_NE(patterns[i].name, patterns[j].name);
}

}  // namespace

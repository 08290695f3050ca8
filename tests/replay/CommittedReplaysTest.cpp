// Every committed replay is played through the game and must give the result recorded in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "replay/Replay.h"
#include "replay/ReplayRun.h"
#include "replay/RideTrace.h"

namespace {

// Gathers the .replay files in the source tree's replays folder. A missing folder gives an empty
// list rather than an error, which the allowance for an uninstantiated suite below covers.
std::vector<std::filesystem::path> committedReplays() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = std::filesystem::path(BMX_SOURCE_DIR) / "replays";
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() == ".replay")
                files.push_back(entry.path());
        }
    }
    // directory_iterator gives no fixed order; sorting keeps test names and order the same from
    // run to run.
    std::sort(files.begin(), files.end());
    return files;
}

class CommittedReplay : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(CommittedReplay, GivesItsRecordedResult) {
    const Replay replay = Replay::load(GetParam());
    ASSERT_FALSE(replay.expect.empty()) << GetParam() << " records no expected result";
    ReplayRun run(replay);
    RideTrace trace;
    // The trace is sampled after each frame, so it can be compared with the one recorded in the
    // file.
    run.setObserver(
        [&](std::uint64_t frame, const GAMESCREEN& screen) { trace.afterFrame(frame, screen); });
    const std::string line = run.play().line();
    // Where the ride went apart from the recorded one, when it did.
    if (!replay.trace.empty()) {
        // firstDifference gives "" for matching traces; otherwise the message says where the ride
        // went apart, which tells more than the result line alone.
        EXPECT_EQ(RideTrace::firstDifference(replay.trace, trace.samples()), "") << GetParam();
    }
    EXPECT_EQ(line, replay.expect) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Replays, CommittedReplay, testing::ValuesIn(committedReplays()),
                         [](const testing::TestParamInfo<std::filesystem::path>& test) {
                             // Test names may hold only letters, digits and underscores, so
                             // "level01-crash" becomes "level01_crash".
                             std::string name = test.param.stem().string();
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });
// Without this, an empty replays folder would be reported as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CommittedReplay);

}  // namespace

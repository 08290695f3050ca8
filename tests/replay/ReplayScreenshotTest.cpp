// bmx --replay with --screenshot: pictures of chosen frames of a replayed ride.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "replay/ReplayRun.h"
#include "tests/support/TempFolder.h"

namespace {

class ReplayScreenshots : public testing::Test {
  protected:
    // A 40-frame ride: key 32 pressed and released at frame 5, key 38 pressed at frame 10 and held
    // to the end.
    void SetUp() override {
        std::ofstream(dir_ / "ride.replay") << "bmx-replay 1\nlevel 1\nframes 40\n"
                                               "5 keydown 32\n5 keyup 32\n10 keydown 38\n";
    }
    TempFolder dir_{"bmx-replay-shots"};
};

// Frames 10 and 30 fall inside the 40 frames and must be written; frame 90 is never reached, so no
// file appears and the run still succeeds.
TEST_F(ReplayScreenshots, WritesEveryFrameAskedForWhileTheRideRuns) {
    std::ostringstream out, err;
    const int code =
        playReplayFile((dir_ / "ride.replay").string(), out, err,
                       {rt::ScreenshotRequest::parse("10:" + (dir_ / "a.png").string()),
                        rt::ScreenshotRequest::parse("30:" + (dir_ / "b.png").string()),
                        rt::ScreenshotRequest::parse("90:" + (dir_ / "late.png").string())});
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_NE(out.str().find("result: level=1 finished=0 frames=40"), std::string::npos);
    EXPECT_GT(std::filesystem::file_size(dir_ / "a.png"), 0u);
    EXPECT_GT(std::filesystem::file_size(dir_ / "b.png"), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "late.png"));  // past the replay's last frame
}

// The "missing" folder is never made, so the picture cannot be written; the run must end with code
// 1 and name the file on err.
TEST_F(ReplayScreenshots, UnwritablePictureFailsTheRun) {
    std::ostringstream out, err;
    const int code = playReplayFile(
        (dir_ / "ride.replay").string(), out, err,
        {rt::ScreenshotRequest::parse("10:" + (dir_ / "missing" / "a.png").string())});
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.str().find("a.png"), std::string::npos) << err.str();
}

}  // namespace

// bmx --headless --replay: the result line, and the exit codes a script relies on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ShellRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temp folder, and every play call rewrites the same ride.replay there, so
// error messages always name that file.
class ReplayCommandLine : public testing::Test {
  protected:
    // Writes the replay text and runs bmx on it; returns the exit code, output in output_.
    int play(const std::string& replayText, const std::string& flags = "--headless") {
        std::ofstream(dir_ / "ride.replay") << replayText;
        const std::string command = std::string(BMX_BINARY_DIR) + "/app/bmx " + flags +
                                    " --replay " + (dir_ / "ride.replay").string();
        return runShell(command, dir_ / "output.txt", output_);
    }

    TempFolder dir_{"bmx-replay-e2e"};
    std::string output_;
};

TEST_F(ReplayCommandLine, AnUnfinishedRidePrintsItsResultAndSucceeds) {
    // The replay is a format line, a level and a frame count, then a space key pressed and
    // released on frame 3.
    ASSERT_EQ(play("bmx-replay 1\nlevel 2\nframes 45\n3 keydown 32\n3 keyup 32\n"), 0) << output_;
    // rfind at position 0 only matches at the start, so the output must begin with this result
    // line.
    EXPECT_EQ(output_.rfind("result: level=2 finished=0 frames=45 score=", 0), 0u) << output_;
    EXPECT_NE(output_.find(" tokens=0/"), std::string::npos) << output_;
    EXPECT_NE(output_.find(" crashes=0 medals=none\n"), std::string::npos) << output_;
}

TEST_F(ReplayCommandLine, MalformedOrOldReplaysExitWithUsageError) {
    // The third line has no key code after keydown, so the error should name ride.replay:3.
    EXPECT_EQ(play("bmx-replay 1\nlevel 2\n7 keydown\n"), 2);
    EXPECT_NE(output_.find("ride.replay:3:"), std::string::npos) << output_;
    EXPECT_EQ(play("bmx-replay 0\nlevel 2\n"), 2);
    EXPECT_NE(output_.find("ride.replay:1: replay format version 0"), std::string::npos) << output_;
    // The empty flags string drops --headless, which a replay needs.
    EXPECT_EQ(play("bmx-replay 1\nlevel 2\n", ""), 2) << "a replay needs --headless";
}

}  // namespace

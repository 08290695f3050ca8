// The game played headless through bmx: clicks through the menu, a ride with timed keys, the
// pause screen, and what the run leaves in the save record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ShellRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class GameFlow : public testing::Test {
  protected:
    // Runs bmx headless; its exit code, with what it wrote in log().
    int bmx(const std::string& arguments) {
        const std::string command = std::string(BMX_BINARY_DIR) +
                                    "/app/bmx --headless --data-dir " + (dir_ / "data").string() +
                                    " " + arguments;
        return runShell(command, dir_ / "log.txt", log_);
    }
    const std::string& log() const { return log_; }
    nlohmann::json record() const {
        std::ifstream in(dir_ / "data" / "Skarv.json");
        return nlohmann::json::parse(in)["data"]["properties"];
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    TempFolder dir_{"bmx-game-e2e"};
    std::string log_;
};

TEST_F(GameFlow, MenuLevelSelectRidePauseAndBackSaveNothingButTheFirstRecord) {
    // Play (400,280), level 1 (143,90), pedal and jump, pause (25,25), level select (495,335).
    std::ofstream(dir_ / "moves.txt") << "20 click 400 280\n"
                                         "40 click 143 90\n"
                                         "60 keydown 32\n62 keyup 32\n"
                                         "90 keydown 38\n95 keyup 38\n"
                                         "150 click 25 25\n"
                                         "170 click 495 335\n";
    ASSERT_EQ(
        bmx("--input " + path("moves.txt") + " --frames 200 --screenshot 10:" + path("menu.png") +
            " --screenshot 120:" + path("ride.png") + " --screenshot 160:" + path("pause.png") +
            " --screenshot 190:" + path("select.png")),
        0)
        << log();
    for (const char* shot : {"menu.png", "ride.png", "pause.png", "select.png"}) {
        EXPECT_GT(fs::file_size(dir_ / shot), 1000u) << shot;
    }
    const auto saved = record();
    EXPECT_EQ(saved["loadAble"], true);
    EXPECT_EQ(saved["levelMax"], 0);
    EXPECT_EQ(saved["medalData"].size(), 15u);
}

TEST_F(GameFlow, LevelFlagStartsInThatLevel) {
    EXPECT_EQ(bmx("--level 3 --frames 30 --screenshot 30:" + path("level3.png")), 0) << log();
    EXPECT_TRUE(fs::exists(dir_ / "level3.png"));
    EXPECT_EQ(bmx("--level 16 --frames 1"), 2);
}

}  // namespace

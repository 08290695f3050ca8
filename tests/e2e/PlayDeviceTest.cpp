// The device run of ./play --device without a window: scripts/play-device.sh starts maker-server
// on a port the system picks with the demo scenario, runs bmx as a device against it and stops
// the server when the game ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/Level1Ride.h"
#include "tests/e2e/LinesInOrder.h"
#include "tests/support/FileText.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A headless run waits for each reply before its next frame, so the run covers the start-up, the
// extension's three fetches and the first house-ad image in every run, then the committed ride of
// level 1 (PLAY, level 1, its keys) and, at its end, Enter on the demo's dialog: its Update.
constexpr int PLAY = 20, LEVEL1 = 40, UPDATE = 1200, FRAMES = 1300;

TEST(PlayDevice, TheDemoServerAnswersEveryScriptAndStopsWithTheGame) {
    TempFolder dir{"bmx-play-device"};
    {
        std::ofstream input(dir / "input.txt");
        input << PLAY << " click 400 280\n"
              << LEVEL1 << " click 143 90\n"
              << level1Keys(LEVEL1) << UPDATE << " keydown 13\n"
              << UPDATE + 1 << " keyup 13\n";
    }
    const std::string command = std::string(BMX_SOURCE_DIR) + "/scripts/play-device.sh " +
                                BMX_BINARY_DIR + " --maker-log " + (dir / "maker.log").string() +
                                " --headless --frames " + std::to_string(FRAMES) + " --input " +
                                (dir / "input.txt").string() + " --data-dir " +
                                (dir / "data").string();
    std::string output;
    ASSERT_EQ(runShell(command, dir / "out.txt", output), 0) << output;

    // The script waited for the server it started: that process is gone.
    std::smatch found;
    ASSERT_TRUE(std::regex_search(output, found, std::regex("maker-server \\(pid ([0-9]+)\\)")))
        << output;
    const pid_t server = std::stoi(found[1]);
    EXPECT_TRUE(kill(server, 0) == -1 && errno == ESRCH) << "maker-server " << server << " runs";

    // The version check, the extension's four scripts and the banner reached the demo server, each
    // answered.
    std::set<std::string> scripts;
    std::vector<std::string> images;
    std::istringstream log(fileText(dir / "maker.log"));
    for (std::string line; std::getline(log, line);) {
        const auto request = nlohmann::json::parse(line);
        scripts.insert(request["script"].get<std::string>());
        EXPECT_EQ(request["status"], 200) << line;
        for (const auto& pair : request["query"])
            if (pair[0] == "fileName")
                images.push_back(pair[1].get<std::string>());
    }
    const std::set<std::string> all{"getVersionsV5.php", "getAdType.php",       "getSkyCmd.php",
                                    "getHouseAdCmd.php", "getHouseAdImage.php", "admob-banner"};
    EXPECT_EQ(scripts, all);
    // The house-ad images asked for are the phone's, of the demo's list.
    ASSERT_FALSE(images.empty());
    for (const std::string& image : images)
        EXPECT_TRUE(image == "bmxcanyon_iphone.png" || image == "skatealley_iphone.png") << image;

    // The extension took the demo's ad configuration.
    const std::string deviceLog = fileText(dir / "data" / "device" / "phone" / "device.log");
    EXPECT_NE(deviceLog.find("[getAd] YES code:200"), std::string::npos) << deviceLog;
    // The dialog's Update opened the game's own page in the in-app store, behind the loading
    // alert, and no link.
    const std::vector<std::string> lines = linesOf(deviceLog);
    EXPECT_TRUE(inOrder(
        lines, {"showDialog", "action:904418213", "appId:904418213", "Open AppStore by In Apps!",
                "loadingview: YES,result: YES", "showAppStore()"}));
    EXPECT_EQ(deviceLog.find("openURL: "), std::string::npos) << deviceLog;
}

}  // namespace

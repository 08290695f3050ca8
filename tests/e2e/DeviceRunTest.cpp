// bmx --device --headless against maker-server, the whole road in one run: the start-up calls,
// banners and house ads over the game, level 1 ridden to its end with the player's keys, the
// server's rating dialog and the in-app store page it opens, the level select, the leaderboard,
// the more-apps sheet, going to the background and back, and quitting with threads in their
// pauses. Then the same ride against a server that is down, one that answers garbage and one
// that never answers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/Level1Ride.h"
#include "tests/e2e/LinesInOrder.h"
#include "tests/e2e/PngBrightness.h"
#include "tests/e2e/Starvation.h"
#include "tests/support/FileText.h"
#include "tests/support/MakerServerProcess.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The device's screen in points: a device view at point (x, y) is clicked at the stage position
// (x * 800 / width, y * 480 / height), which the headless backend maps back to that point.
struct Screen {
    const char* profile;
    double width;
    double height;
    std::string click(double x, double y) const {
        std::ostringstream line;
        line << "click " << x * 800 / width << ' ' << y * 480 / height;
        return line.str();
    }
    // The Done button of the store page and of the leaderboard: 70 points wide at the right of
    // the 44-point bar, centred in it.
    std::string done() const { return click(width - 45, 22); }
    // The first icon of the more-apps sheet: the panel's first column and row, the sheet's
    // content 10 points from the top, a cell centred 10 points plus half a cell down.
    std::string firstIcon(bool pad) const {
        const double inset = 8;
        const double pitch = pad ? 148 : 78;
        const double cell = pad ? 140 : 70;
        const int perLine = static_cast<int>((width - inset) / pitch);
        return click((width - 2 * inset) / (2 * perLine) + inset, 10 + 10 + cell / 2);
    }
};

class DeviceRun : public testing::Test {
  protected:
    // Starts maker-server for the eight hosts on a free port; the port, or -1.
    int startServer(const fs::path& scenario) { return server_.start(scenario, {"--hosts", "8"}); }
    int stopServer() { return server_.stop(); }

    // Runs bmx on the device against the server's port, with HOME and XDG_DATA_HOME in empty
    // folders of the test's own, started by `launcher` when given; its exit code, with stdout and
    // stderr in `output`.
    int bmx(int port, const std::string& arguments, std::string& output,
            const std::string& launcher = "") {
        std::string hosts;
        for (int i = 1; i <= 8; ++i) {
            if (i > 1)
                hosts += ',';
            hosts += "127.0.0." + std::to_string(i) + ":" + std::to_string(port);
        }
        fs::create_directories(dir_ / "home");
        fs::create_directories(dir_ / "xdg");
        const std::string command =
            "HOME=" + (dir_ / "home").string() + " XDG_DATA_HOME=" + (dir_ / "xdg").string() + " " +
            launcher + BMX_BINARY_DIR + "/app/bmx --device --headless --maker-hosts " + hosts +
            " --server http://127.0.0.1:" + std::to_string(port) + "/getVersionsV5.php " +
            arguments + " --data-dir " + data().string();
        return runShell(command, dir_ / "bmx.out", output);
    }

    fs::path data() const { return dir_ / "data"; }
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    nlohmann::json saved() const {
        return nlohmann::json::parse(fileText(data() / "Skarv.json"))["data"]["properties"];
    }
    // The files the run left in its data folder, relative to it.
    std::set<std::string> dataFiles() const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(data())) {
            if (!entry.is_directory())
                files.insert(fs::relative(entry.path(), data()).string());
        }
        return files;
    }
    // HOME and XDG_DATA_HOME as the run left them: empty.
    bool homeUntouched() const { return fs::is_empty(dir_ / "home") && fs::is_empty(dir_ / "xdg"); }

    TempFolder dir_{"bmx-device-run"};
    MakerServerProcess server_{dir_};
};

// The frames of the road. The ride of the committed replay starts as level 1 opens; the rest
// waits for what came before it to have happened (its place in the device log is checked).
constexpr std::uint64_t kPlay = 20;          // PLAY on the main menu
constexpr std::uint64_t kLevel1 = 40;        // level 1 on the level select: the ride's frame 1
constexpr std::uint64_t kGameShot = 300;     // riding, the banner below
constexpr std::uint64_t kDialogShot = 1195;  // the level's end: the server's dialog
constexpr std::uint64_t kConfirm = 1200;     // Enter confirms it
constexpr std::uint64_t kStoreShot = 1330;   // the game's store page
constexpr std::uint64_t kStoreDone = 1340;   // its Done
constexpr std::uint64_t kLevels = 1380;      // LEVELS on the result screen
constexpr std::uint64_t kBoard = 1400;       // L: the leaderboard
constexpr std::uint64_t kBoardShot = 1470;
constexpr std::uint64_t kBoardDone = 1480;
constexpr std::uint64_t kBack = 1510;  // back to the main menu
constexpr std::uint64_t kMore = 1530;  // MORE GAMES: the more-apps sheet
constexpr std::uint64_t kSheetShot = 1560;
constexpr std::uint64_t kIcon = 1570;  // a tap on its first icon opens that app's page
constexpr std::uint64_t kPageDone = 1700;
constexpr std::uint64_t kDeactivate = 1730;
constexpr std::uint64_t kAwayShot = 1745;
constexpr std::uint64_t kActivate = 1760;
constexpr std::uint64_t kBackShot = 1790;
constexpr std::uint64_t kRoadEnd = 1900;  // the missing house-ad picture: between two tries
constexpr std::uint64_t kRideEnd = 1250;  // the level's end and its prompt

std::string menuAndRide() {
    return std::to_string(kPlay) + " click 400 280\n" + std::to_string(kLevel1) +
           " click 143 90\n" + level1Keys(kLevel1);
}

// The events the extension heard, in order, from the device log's lines.
std::vector<std::string> internalEvents(const std::string& log) {
    std::vector<std::string> levels;
    for (const std::string& line : linesOf(log)) {
        if (line.rfind("internal event ", 0) == 0)
            levels.push_back(line.substr(15));
    }
    return levels;
}

// Each of the three fetch threads either ended or was stopped by quitting.
void expectFetchThreadsGone(const std::vector<std::string>& log) {
    const struct {
        const char* thread;
        std::vector<std::string> ends;
    } fetches[] = {{"getAdType", {"[getAd] END", "[getAd] Exit"}},
                   {"getSkyCmd", {"[getCmd] END"}},
                   {"getHouseAdCmd", {"[getHADCmd] END"}}};
    for (const auto& fetch : fetches) {
        bool gone = contains(log, std::string("thread ") + fetch.thread + " stopped by quitting");
        for (const std::string& end : fetch.ends)
            gone = gone || contains(log, end);
        EXPECT_TRUE(gone) << fetch.thread << " neither ended nor was stopped";
    }
}

struct Road {
    Screen screen;
    bool pad;
    int pixelsPerPoint;
};

// Names the case where the test lists show its parameter.
void PrintTo(const Road& road, std::ostream* out) {
    *out << road.screen.profile;
}

// The road's input: the ride, the dialog, the store page, the leaderboard, the sheet and a tap on
// its first icon, the trip to the background.
std::string roadInput(const Road& road) {
    const Screen& screen = road.screen;
    std::ostringstream input;
    input << menuAndRide() << kConfirm << " keydown 13\n"
          << kConfirm + 1 << " keyup 13\n"
          << kStoreDone << ' ' << screen.done() << '\n'
          << kLevels << " click 495 335\n"
          << kBoard << " keydown 76\n"
          << kBoard + 1 << " keyup 76\n"
          << kBoardDone << ' ' << screen.done() << '\n'
          << kBack << " click 85 433\n"
          << kMore << " click 400 367\n"
          << kIcon << ' ' << screen.firstIcon(road.pad) << '\n'
          << kPageDone << ' ' << screen.done() << '\n'
          << kDeactivate << " deactivate\n"
          << kActivate << " activate\n";
    return input.str();
}

const fs::path kRoadScenario =
    fs::path(BMX_SOURCE_DIR) / "tools/maker-server/examples/device-road.scenario";

class DeviceRoad : public DeviceRun, public testing::WithParamInterface<Road> {};

TEST_P(DeviceRoad, OneRunGoesThroughTheWholeRoad) {
    const Road road = GetParam();
    const Screen& screen = road.screen;
    const int port = startServer(kRoadScenario);
    ASSERT_GT(port, 0);
    const fs::path moves = write("road.txt", roadInput(road));
    std::string shots;
    for (const auto frame :
         {kGameShot, kDialogShot, kStoreShot, kBoardShot, kSheetShot, kAwayShot, kBackShot})
        shots += " --screenshot " + std::to_string(frame) + ":" +
                 (dir_ / (std::to_string(frame) + ".png")).string();
    std::string output;
    const int code = bmx(port,
                         "--profile " + std::string(screen.profile) + " --frames " +
                             std::to_string(kRoadEnd) + " --input " + moves.string() + shots,
                         output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(stopServer(), 0);

    // The game heard (as the device log tells): two banners, the dialog and the loading alert,
    // the rating, the dialog's word, both closed; the page (shown and closed); the leaderboard;
    // the sheet and the page of its icon behind its loading alert. None of it reaches the
    // player's terminal.
    const fs::path deviceDir = data() / "device" / screen.profile;
    EXPECT_EQ(output.find("internal event"), std::string::npos) << output;
    EXPECT_EQ(internalEvents(fileText(deviceDir / "device.log")),
              (std::vector<std::string>{
                  "ReceiveAd", "ReceiveAd", "showingDialog", "showingDialog", "haveDoRated",
                  "appActive", "closingDialog", "closingDialog", "showingDialog", "closingDialog",
                  "LocalPlayerAuthenticated", "GameCenterViewRemoved", "ShowMoreApps",
                  "showingDialog", "closingDialog", "showingDialog", "closingDialog"}))
        << output;

    const std::vector<std::string> log = linesOf(fileText(deviceDir / "device.log"));
    // The lines of one thread keep their order; those of the three fetch threads interleave as
    // they run. The start-up calls; each fetch; then, from the ad configuration on, the banner,
    // the dialog and the store page, the sheet and its tap, and the trip to the background.
    EXPECT_TRUE(inOrder(log, {"APPLE NAME: SKARVEN", "AppVersion:1.0.1", "[Debug] 1.0.1"}));
    EXPECT_TRUE(inOrder(log, {"[getCmd] tryCnt = 0", "cmd: showPopWinApps", "[getCmd] END"}));
    EXPECT_TRUE(inOrder(log, {"[getHADCmd] tryCnt = 0", "[getHADCmd] END"}));
    EXPECT_TRUE(inOrder(log, {"cmd: showPopWinApps", "showDialog"}));
    EXPECT_TRUE(inOrder(log, {"[getAd] tryCnt = 0", "[getAd] YES code:200",
                              "Network ok, Type:3, Time: 30s", "[getAd] END"}));
    EXPECT_TRUE(inOrder(log, {"Network ok, Type:3, Time: 30s",
                              "Admob ReceiveAd()",
                              "show HAd",
                              "showDialog",
                              "action:appActive",
                              "prefix itms-apps: NO",
                              "appId:904418213",
                              "Open AppStore by In Apps!",
                              "loadingview: YES,result: YES",
                              "showAppStore()",
                              "showDialog",
                              "action:ShowMoreAppsEx",
                              "show()",
                              "show() finished.",
                              "Open AppStore by In Apps!",
                              "dismiss()",
                              "showAppStore()",
                              "UIApplicationWillResignActive",
                              "UIApplicationDidEnterBackground",
                              "hideHouseAd()",
                              "UIApplicationWillEnterForeground",
                              "UIApplicationDidBecomeActive"}));
    // The show the trip to the background ended comes to its end superseded.
    const auto active = std::find(log.begin(), log.end(), "UIApplicationDidBecomeActive");
    EXPECT_TRUE(std::any_of(active, log.end(), [](const std::string& line) {
        return line.rfind("hAdShowEnd() warning: house ad current:", 0) == 0;
    }));
    // The missing picture's download was pausing between its tries when the game quit.
    EXPECT_TRUE(inOrder(log, {"UIApplicationDidBecomeActive", "[downloadImage] NO code:404",
                              "thread downloadHouseAdImage stopped by quitting"}));

    // The version script was asked before the rating and after it.
    std::vector<nlohmann::json> versions;
    std::set<std::string> scripts;
    for (const std::string& line : linesOf(fileText(dir_ / "server.log"))) {
        const auto request = nlohmann::json::parse(line);
        scripts.insert(request["script"].get<std::string>());
        if (request["script"] == "getVersionsV5.php")
            versions.push_back(request);
    }
    EXPECT_EQ(scripts,
              (std::set<std::string>{"admob-banner", "getAdType.php", "getHouseAdCmd.php",
                                     "getHouseAdImage.php", "getSkyCmd.php", "getVersionsV5.php"}));
    ASSERT_GE(versions.size(), 2u);
    const auto hasRated = [](const nlohmann::json& request) {
        for (const auto& pair : request["query"])
            if (pair[0] == "hasRated")
                return pair[1].get<std::string>();
        return std::string();
    };
    EXPECT_EQ(hasRated(versions.front()), "0");
    EXPECT_EQ(hasRated(versions.back()), "1");

    const auto record = saved();
    EXPECT_EQ(record["rated"], true);
    EXPECT_EQ(record["levelMax"], 1);
    EXPECT_EQ(record["medalData"][0], nlohmann::json::array({true, true, true}));
    const std::string suffix = road.pad ? "_ipad.png" : "_iphone.png";
    EXPECT_EQ(dataFiles(),
              (std::set<std::string>{
                  "Skarv.json", "device/" + std::string(screen.profile) + "/device.log",
                  "device/" + std::string(screen.profile) + "/LocalNotifications.json",
                  "device/" + std::string(screen.profile) + "/Documents/appleGames.data",
                  "device/" + std::string(screen.profile) + "/Documents/bmxpro" + suffix,
                  "device/" + std::string(screen.profile) + "/Documents/skatepark" + suffix}));
    EXPECT_TRUE(homeUntouched());

    // The pictures: the store page is white below its bar, the leaderboard's bar is dark, and the
    // banner at the bottom centre goes with the trip to the background and comes back.
    const int k = road.pixelsPerPoint;
    const auto shot = [&](std::uint64_t frame) { return dir_ / (std::to_string(frame) + ".png"); };
    const int w = static_cast<int>(screen.width) * k;
    const int h = static_cast<int>(screen.height) * k;
    EXPECT_GT(pngBrightness(shot(kStoreShot), w / 2, h * 4 / 5), 240);
    EXPECT_LT(pngBrightness(shot(kBoardShot), 4 * k, 4 * k), 100);
    const int bannerY = h - 10 * k;
    EXPECT_NE(pngBrightness(shot(kAwayShot), w / 2, bannerY),
              pngBrightness(shot(kBackShot), w / 2, bannerY));
    EXPECT_NE(pngBrightness(shot(kGameShot), w / 2, bannerY),
              pngBrightness(shot(kAwayShot), w / 2, bannerY));
}

INSTANTIATE_TEST_SUITE_P(Profiles, DeviceRoad,
                         testing::Values(Road{{"phone", 480, 320}, false, 2},
                                         Road{{"pad", 1024, 768}, true, 2}),
                         [](const testing::TestParamInfo<Road>& test) {
                             return std::string(test.param.screen.profile);
                         });

// What a run leaves that must not depend on the machine: its pictures and files (the device log
// among them), byte for byte; the requests the server was asked, which reach it as the threads
// run.
struct RunRecord {
    std::map<std::string, std::string> files;
    std::vector<std::string> requests;
    std::string replayResult;
};

// Every file under `folder`, relative to it. Dates in them (the reminder's) are the run's own, so
// they are compared too.
void keepFiles(const fs::path& folder, const std::string& as, RunRecord& record) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory())
            record.files[as + fs::relative(entry.path(), folder).string()] = fileText(entry.path());
    }
}

// Where two texts first differ, line by line, for a failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
    const std::vector<std::string> linesA = linesOf(a), linesB = linesOf(b);
    std::size_t line = 0;
    while (line < linesA.size() && line < linesB.size() && linesA[line] == linesB[line])
        ++line;
    auto at = [line](const std::vector<std::string>& lines) {
        return line < lines.size() ? "'" + lines[line] + "'" : std::string("(the end)");
    };
    return "line " + std::to_string(line + 1) + ": " + at(linesA) + " against " + at(linesB);
}

// The server's log lines without the port, which each run picks anew, sorted.
std::vector<std::string> requestsOf(const fs::path& log, int port) {
    std::vector<std::string> requests;
    const std::string portText = ":" + std::to_string(port);
    for (std::string line : linesOf(fileText(log))) {
        for (auto at = line.find(portText); at != std::string::npos; at = line.find(portText))
            line.replace(at, portText.size(), ":PORT");
        requests.push_back(line);
    }
    std::sort(requests.begin(), requests.end());
    return requests;
}

// The lines of sorted `a` that sorted `b` lacks (counted as a multiset), one a line.
std::string onlyIn(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> lines;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lines));
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

class SteadyRun : public DeviceRun {
  protected:
    // The road on the phone against maker-server, then the committed level-1 medal ride; started
    // by `starved` when given.
    RunRecord run(const std::string& label, const Starvation* starved) {
        RunRecord record;
        const int port = startServer(kRoadScenario);
        EXPECT_GT(port, 0);
        if (starved)
            starved->starve(server_.pid());
        const fs::path pictures = dir_ / label;
        fs::create_directories(pictures);
        std::string shots;
        // The sheet too: its order is shuffled by the run's date.
        for (const auto frame :
             {kGameShot, kDialogShot, kStoreShot, kSheetShot, kAwayShot, kBackShot})
            shots += " --screenshot " + std::to_string(frame) + ":" +
                     (pictures / ("road-" + std::to_string(frame) + ".png")).string();
        const Road phone{{"phone", 480, 320}, false, 2};
        const fs::path moves = write("road.txt", roadInput(phone));
        const std::string launcher = starved ? starved->launcher() : "";
        std::string output;
        EXPECT_EQ(
            bmx(port, "--frames " + std::to_string(kRoadEnd) + " --input " + moves.string() + shots,
                output, launcher),
            0)
            << output;
        EXPECT_EQ(output.find("outside work: gave up"), std::string::npos) << output;
        EXPECT_EQ(stopServer(), 0);
        record.requests = requestsOf(server_.log(), port);
        fs::remove(server_.log());
        keepFiles(data(), "data/", record);
        fs::remove_all(data());

        const std::string replay = std::string(BMX_SOURCE_DIR) + "/replays/level01-medals.replay";
        std::string replayShots;
        for (const int frame : {200, 500, 800})
            replayShots += " --screenshot " + std::to_string(frame) + ":" +
                           (pictures / ("ride-" + std::to_string(frame) + ".png")).string();
        EXPECT_EQ(runShell(launcher + BMX_BINARY_DIR + "/app/bmx --headless --replay " + replay +
                               replayShots,
                           dir_ / "replay.out", record.replayResult),
                  0)
            << record.replayResult;
        keepFiles(pictures, "pictures/", record);
        return record;
    }
};

// The same road and ride, once as they are and once starved: busy loops on the one CPU the
// programs may use, the programs at the lowest priority, stalled for seconds at a time. Real time
// decides nothing, so every picture, file and request is the same.
TEST_F(SteadyRun, AStarvedMachineGivesTheSameRun) {
    const RunRecord quiet = run("quiet", nullptr);
    RunRecord starved;
    {
        const Starvation busy(4, std::chrono::milliseconds(2500), std::chrono::milliseconds(1000));
        starved = run("starved", &busy);
    }
    std::vector<std::string> names, starvedNames;
    for (const auto& [name, bytes] : quiet.files) {
        names.push_back(name);
        const auto other = starved.files.find(name);
        EXPECT_TRUE(other != starved.files.end() && other->second == bytes)
            << name << " differs"
            << (other != starved.files.end() && name.ends_with(".log")
                    ? ", at " + firstDifference(bytes, other->second)
                    : "");
    }
    for (const auto& [name, bytes] : starved.files)
        starvedNames.push_back(name);
    EXPECT_EQ(names, starvedNames);
    EXPECT_TRUE(quiet.requests == starved.requests)
        << "quiet only:\n"
        << onlyIn(quiet.requests, starved.requests) << "starved only:\n"
        << onlyIn(starved.requests, quiet.requests);
    EXPECT_EQ(quiet.replayResult, starved.replayResult);
    EXPECT_TRUE(homeUntouched());
}

// Bytes no script expects: a fixed mix of every byte value, half an XML manifest and half a JSON
// list among them.
std::string garbage() {
    std::minstd_rand random(7);
    std::string bytes = "<manifest><type>Rate</ty[{\"enable\": 1, \"url\": ";
    for (int i = 0; i < 4000; ++i)
        bytes += static_cast<char>(random() % 256);
    return bytes;
}

enum class Hostile { Down, Garbage, Silent };

void PrintTo(Hostile server, std::ostream* out) {
    *out << (server == Hostile::Down ? "down" : server == Hostile::Garbage ? "garbage" : "silent");
}

class HostileServer : public DeviceRun, public testing::WithParamInterface<Hostile> {};

// The same ride against a server that is down, one that answers garbage and one that never
// answers: the level still ends within the run's frames, bmx exits cleanly with no thread left,
// and nothing is written outside the data folder.
TEST_P(HostileServer, TheRideEndsAndNothingOutlivesTheGame) {
    int port = -1;
    std::vector<int> sockets;
    switch (GetParam()) {
        case Hostile::Down: {
            // Bound and never listening: every connection on the eight addresses is refused, and
            // no other program can take the port meanwhile.
            for (int host = 1; host <= 8; ++host) {
                const int fd = socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_port = htons(static_cast<std::uint16_t>(port > 0 ? port : 0));
                inet_pton(AF_INET, ("127.0.0." + std::to_string(host)).c_str(), &address.sin_addr);
                if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                    socklen_t size = sizeof address;
                    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
                    port = ntohs(address.sin_port);
                }
                sockets.push_back(fd);
            }
            break;
        }
        case Hostile::Garbage: {
            write("garbage.bin", garbage());
            std::string scenario;
            for (const char* script : {"", " getAdType.php", " getSkyCmd.php", " getHouseAdCmd.php",
                                       " getHouseAdImage.php", " admob-banner", " inmobi-banner"})
                scenario += std::string("[reply") + script + "]\nraw-file = garbage.bin\n";
            port = startServer(write("garbage.scenario", scenario));
            break;
        }
        case Hostile::Silent: {
            std::string scenario;
            for (int host = 1; host <= 8; ++host)
                scenario += "[host " + std::to_string(host) + "]\ndelay = 600000\n";
            port = startServer(write("silent.scenario", scenario));
            break;
        }
    }
    ASSERT_GT(port, 0);
    const fs::path moves = write("ride.txt", menuAndRide());
    std::string output;
    // A silent server is given up after a fifth of a second of real time. The others answer or
    // refuse, so they keep the default patience: a short one could give up a live server that a
    // busy machine is slow to schedule.
    const std::string patience = GetParam() == Hostile::Silent ? "--io-patience 0.2 " : "";
    const int code =
        bmx(port, patience + "--frames " + std::to_string(kRideEnd) + " --input " + moves.string(),
            output);
    EXPECT_EQ(code, 0) << output;
    // Only a silent server is given up, each time with a line of its own.
    for (const std::string& line : linesOf(output)) {
        if (line.rfind("outside work: gave up ", 0) == 0) {
            EXPECT_EQ(GetParam(), Hostile::Silent) << line;
        }
    }
    if (GetParam() == Hostile::Silent) {
        EXPECT_NE(output.find("outside work: gave up GET http://127.0.0.1:"), std::string::npos)
            << output;
    }
    for (const int fd : sockets)
        close(fd);
    if (GetParam() != Hostile::Down) {
        EXPECT_EQ(stopServer(), 0);
    }

    // Level 1 was finished with all its medals.
    const auto record = saved();
    EXPECT_EQ(record["levelMax"], 1);
    EXPECT_EQ(record["medalData"][0], nlohmann::json::array({true, true, true}));
    expectFetchThreadsGone(linesOf(fileText(data() / "device" / "phone" / "device.log")));
    for (const std::string& file : dataFiles())
        EXPECT_TRUE(file == "Skarv.json" || file == "device/phone/device.log" ||
                    file == "device/phone/LocalNotifications.json" ||
                    file == "device/phone/Documents/appleGames.data")
            << file;
    EXPECT_TRUE(homeUntouched());
}

INSTANTIATE_TEST_SUITE_P(Servers, HostileServer,
                         testing::Values(Hostile::Down, Hostile::Garbage, Hostile::Silent),
                         [](const testing::TestParamInfo<Hostile>& test) {
                             switch (test.param) {
                                 case Hostile::Down:
                                     return "Down";
                                 case Hostile::Garbage:
                                     return "Garbage";
                                 case Hostile::Silent:
                                     break;
                             }
                             return "Silent";
                         });

}  // namespace

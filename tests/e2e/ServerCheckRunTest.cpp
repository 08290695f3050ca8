// bmx against the maker-server executable: the start-up without an extension library, the first
// server request, the requests of a long headless run, a refused server address and a server
// dialog that opens the in-app store page on a device.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/LinesInOrder.h"
#include "tests/e2e/PngBrightness.h"
#include "tests/support/FileText.h"
#include "tests/support/MakerServerProcess.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class ServerCheckRun : public testing::Test {
  protected:
    // Starts maker-server on a free port; the port, or -1.
    int startServer(const fs::path& scenario) { return server_.start(scenario); }
    // Stops the server and returns its exit code.
    int stopServer() { return server_.stop(); }

    // Runs bmx; its exit code, with stdout and stderr in `output`.
    int bmx(const std::string& arguments, std::string& output) {
        const std::string command = std::string(BMX_BINARY_DIR) + "/app/bmx " + arguments +
                                    " --data-dir " + (dir_ / "data").string();
        return runShell(command, dir_ / "bmx.out", output);
    }

    TempFolder dir_{"bmx-server-e2e"};
    MakerServerProcess server_{dir_};
};

TEST_F(ServerCheckRun, DeviceRunAsksTheNativeLibraryAndSendsTheFirstRequest) {
    const int port =
        startServer(fs::path(BMX_SOURCE_DIR) / "tools/maker-server/examples/dialog.scenario");
    ASSERT_GT(port, 0);
    std::string output;
    const int code = bmx("--device --headless --frames 100000 --server http://127.0.0.1:" +
                             std::to_string(port) + "/getVersionsV5.php",
                         output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(stopServer(), 0);

    std::ifstream log(dir_ / "server.log");
    std::string line;
    ASSERT_TRUE(std::getline(log, line)) << "no request reached the server";
    const auto request = nlohmann::json::parse(line);
    EXPECT_EQ(request["script"], "getVersionsV5.php");
    const nlohmann::json expected = nlohmann::json::array({{"name", "Skarv"},
                                                           {"language", "en"},
                                                           {"version", "1.0.1"},
                                                           {"hasRated", "0"},
                                                           {"firstInstalled", "1"},
                                                           {"action", "no"},
                                                           {"serverPara", "no"}});
    EXPECT_EQ(request["query"], expected);
    // The first request wrote "rated" = false into the save record.
    const auto record = nlohmann::json::parse(fileText(dir_ / "data" / "Skarv.json"));
    EXPECT_NE(record.dump().find("\"rated\""), std::string::npos) << record.dump();

    // The language and version came from the standard phone through the native library, which
    // logged the start-up calls in the device's log and scheduled the reminder.
    const fs::path device = dir_ / "data" / "device" / "phone";
    const std::string deviceLog = fileText(device / "device.log");
    for (const char* wanted : {"AppVersion:1.0.1\n", "[Debug] 1.0.1\n", "Device Mem:515899392\n"})
        EXPECT_NE(deviceLog.find(wanted), std::string::npos) << wanted << " in\n" << deviceLog;
    const std::string reminders = fileText(device / "LocalNotifications.json");
    EXPECT_NE(reminders.find("ca-app-pub-5180263749013562/9044182130"), std::string::npos)
        << reminders;
}

// A headless run waits for each reply, so three minutes of the game's clock send the start-up
// request and one every five seconds, the same in every run. The run goes one frame past the
// last request so that it has surely reached the server.
TEST_F(ServerCheckRun, HeadlessRunsSendARequestEveryFiveSecondsOfTheirClock) {
    fs::path scenario = dir_ / "no.scenario";
    std::ofstream(scenario) << "[reply]\ntype = No\n";
    std::vector<std::string> logs;
    for (int run = 0; run < 2; ++run) {
        const int port = startServer(scenario);
        ASSERT_GT(port, 0);
        std::string output;
        const int code =
            bmx("--headless --frames 5401 --server http://127.0.0.1:" + std::to_string(port) +
                    "/getVersionsV5.php",
                output);
        EXPECT_EQ(code, 0) << output;
        EXPECT_EQ(stopServer(), 0);
        logs.push_back(fileText(dir_ / "server.log"));
        fs::remove(dir_ / "server.log");
        fs::remove_all(dir_ / "data");
    }
    std::istringstream lines(logs[0]);
    int requests = 0;
    for (std::string line; std::getline(lines, line);)
        ++requests;
    EXPECT_EQ(requests, 1 + 36);
    EXPECT_EQ(logs[1], logs[0]);
}

// A stall of bmx itself is not the server's silence: bmx stopped (SIGSTOP) for twice its
// patience, from the moment the server has a request until well after its answer came, runs on as
// if it had never stopped. Its requests (one every five seconds of its clock once the last is
// answered), what it says and its picture are those of the run that was not stopped.
TEST_F(ServerCheckRun, AStalledBmxGetsTheRunItGetsUnpaused) {
    const fs::path scenario = dir_ / "slow.scenario";
    std::ofstream(scenario) << "[reply]\ntype = No\ndelay = 300\n";
    const auto patience = std::chrono::seconds(2);
    struct Run {
        std::string output, requests, picture;
    };
    auto run = [&](bool stalled) {
        Run result;
        const int port = startServer(scenario);
        EXPECT_GT(port, 0);
        const fs::path pid = dir_ / "bmx.pid";
        const std::string command =
            "echo $$ > " + pid.string() + "; exec " + std::string(BMX_BINARY_DIR) +
            "/app/bmx --headless --frames 601 --io-patience " + std::to_string(patience.count()) +
            " --server http://127.0.0.1:" + std::to_string(port) +
            "/getVersionsV5.php --screenshot 600:" + (dir_ / "shot.png").string() + " --data-dir " +
            (dir_ / "data").string();
        int code = -1;
        std::thread bmx([&] { code = runShell(command, dir_ / "bmx.out", result.output); });
        if (stalled) {
            // Stopped as the first request reaches the server, which answers while bmx stands.
            while (fileText(server_.log()).empty() || fileText(pid).find('\n') == std::string::npos)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const pid_t process = std::stoi(fileText(pid));
            EXPECT_EQ(kill(process, SIGSTOP), 0);
            std::this_thread::sleep_for(2 * patience);
            EXPECT_EQ(kill(process, SIGCONT), 0);
        }
        bmx.join();
        EXPECT_EQ(code, 0) << result.output;
        EXPECT_EQ(stopServer(), 0);
        const std::string portText = ":" + std::to_string(port);
        for (std::string line : linesOf(fileText(server_.log()))) {
            for (auto at = line.find(portText); at != std::string::npos; at = line.find(portText))
                line.replace(at, portText.size(), ":PORT");
            result.requests += line + "\n";
        }
        result.picture = fileText(dir_ / "shot.png");
        fs::remove(server_.log());
        fs::remove(pid);
        fs::remove_all(dir_ / "data");
        return result;
    };
    const Run unpaused = run(false);
    const Run stalled = run(true);
    EXPECT_EQ(stalled.output, unpaused.output);
    EXPECT_EQ(stalled.output.find("outside work: gave up"), std::string::npos) << stalled.output;
    EXPECT_EQ(stalled.requests, unpaused.requests);
    EXPECT_EQ(linesOf(unpaused.requests).size(), 1u + 4u) << unpaused.requests;
    EXPECT_TRUE(!stalled.picture.empty() && stalled.picture == unpaused.picture);
}

TEST_F(ServerCheckRun, AMalformedServerAddressIsRefusedAndTheGameRuns) {
    std::string output;
    const int code = bmx("--headless --frames 10 --server 'http://host/x?y=1'", output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("bmx: --server \"http://host/x?y=1\" refused: it may not have a query"),
              std::string::npos)
        << output;
}

TEST_F(ServerCheckRun, MakerServerRefusesABadScenarioNamingTheLine) {
    std::ofstream(dir_ / "bad.scenario") << "[reply]\ntype = No\ntitel = x\n";
    const std::string command =
        std::string(BMX_BINARY_DIR) + "/tools/maker-server/maker-server --port 0 --scenario " +
        (dir_ / "bad.scenario").string() + " 2>" + (dir_ / "err.txt").string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(fileText(dir_ / "err.txt").find("bad.scenario:3: unknown key 'titel'"),
              std::string::npos);
}

}  // namespace

// A server dialog under --device: the manifest asks for it at once, the command words have let
// web links make dialogs, and Enter confirms it. In the standard store mode its item word opens
// the in-app store page behind the loading alert; the page then covers the game.
TEST_F(ServerCheckRun, AConfirmedServerDialogOpensTheStorePageBehindTheLoadingAlert) {
    const fs::path scenario = dir_ / "store.scenario";
    // The dialog comes with the second reply, five seconds in, long after the command words.
    std::ofstream(scenario) << "[reply]\ntype = No\nmoregames = 0\n"
                               "[reply]\ntype = ShowIMD\ntitle = Rope Runner\n"
                               "message = Free today. Have a look?\n"
                               "url = http://itunes.apple.com/app/id700000001?mt=8\n"
                               "ok = Show me\ncancel = Later\naction = 700000001\n"
                               "serverPara = store\nmoregames = 0\nhideAd = No\nhideAdSec = 0\n"
                               "[reply]\ntype = No\nmoregames = 0\n"
                               "[reply getSkyCmd.php]\nraw = showPopWinApps\n";
    const int port = startServer(scenario);
    ASSERT_GT(port, 0);
    std::ofstream(dir_ / "enter.txt") << "200 keydown 13\n201 keyup 13\n";
    std::string hosts = "127.0.0.1:" + std::to_string(port);
    for (int i = 1; i < 8; ++i)
        hosts.append(",127.0.0.1:").append(std::to_string(port));
    const fs::path loading = dir_ / "loading.png";
    const fs::path page = dir_ / "page.png";
    std::string output;
    const int code =
        bmx("--device --headless --frames 340 --input " + (dir_ / "enter.txt").string() +
                " --maker-hosts " + hosts + " --server http://127.0.0.1:" + std::to_string(port) +
                "/getVersionsV5.php --screenshot 210:" + loading.string() +
                " --screenshot 330:" + page.string(),
            output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(stopServer(), 0);

    // The dialog, the loading alert with the word, the alert's close and the page, as the
    // device log tells them.
    const std::string deviceLog = fileText(dir_ / "data" / "device" / "phone" / "device.log");
    std::vector<std::string> levels;
    std::istringstream lines(deviceLog);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("internal event ", 0) == 0)
            levels.push_back(line.substr(15));
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"showingDialog", "showingDialog", "700000001",
                                                "closingDialog", "closingDialog", "showingDialog"}))
        << deviceLog;
    for (const char* wanted : {"appId:700000001\n", "Open AppStore by In Apps!\n",
                               "loadingview: YES,result: YES\n", "showAppStore()\n"})
        EXPECT_NE(deviceLog.find(wanted), std::string::npos) << wanted << " in\n" << deviceLog;

    // The loading alert's light panel over the dimmed game, then the white page.
    EXPECT_GT(pngBrightness(loading, 220, 300), 200);
    EXPECT_LT(pngBrightness(loading, 100, 600), 190);
    EXPECT_GT(pngBrightness(page, 10, 630), 240);
}

// Runs the built bmx executable the way a player, a script or CI does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PngImage.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode;
    std::string output;  // stdout and stderr
};

class BmxCommandLine : public testing::Test {
  protected:
    // The member initializer for dir_ runs before this body, so the data folder is made inside the
    // fresh scratch folder; every run without its own --data-dir then points at a folder that
    // already exists.
    BmxCommandLine() { fs::create_directories(dir_ / "data"); }

    // Runs bmx with its saves in the scratch folder (unless the test names one), never in the
    // player's.
    Result run(const std::string& arguments, const std::string& prefix = "") {
        // Any "--data-dir" anywhere in the arguments counts as the test naming its own folder, so
        // the default is not appended and bmx never sees two. For example, run("--headless
        // --frames 10") gets " --data-dir <scratch>/data" added at the end.
        const std::string saves = arguments.find("--data-dir") == std::string::npos
                                      ? " --data-dir " + (dir_ / "data").string()
                                      : "";
        // The prefix goes before the binary, so it can be environment assignments
        // ("TZ=Asia/Tokyo") or a wrapping command ("env -u DISPLAY ..."); the binary's folder
        // comes from the BMX_BINARY_DIR build definition.
        const std::string command =
            prefix + " " + std::string(BMX_BINARY_DIR) + "/app/bmx " + arguments + saves;
        Result result;
        // runShell is handed the scratch folder's output.txt, and the text it puts into
        // result.output is what the test's messages print on failure.
        result.exitCode = runShell(command, dir_ / "output.txt", result.output);
        return result;
    }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the next run reads it.
        std::ofstream(dir_ / name) << text;
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    TempFolder dir_{"bmx-e2e"};
};

TEST_F(BmxCommandLine, HeadlessRunWritesAFullSizeScreenshot) {
    // The screenshot argument is FRAME:PATH, so frame 30 of a 60-frame run is captured.
    const Result r = run("--headless --frames 60 --screenshot 30:" + path("x.png"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const PngImage image(path("x.png"));
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image.width(), 800);
    EXPECT_EQ(image.height(), 480);
}

TEST_F(BmxCommandLine, HeadlessRunFollowsAnInputFile) {
    // One event a line: frame, event name, then its numbers; a line starting with '#' is a
    // comment.
    write("moves.txt",
          "# a short ride\n2 keydown 38\n3 keyup 38\n4 click 680 224\n5 deactivate\n6 activate\n");
    const Result r = run("--headless --input " + path("moves.txt") + " --seed 7 --fps 60");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(BmxCommandLine, DeviceModeStartsWithAShippedProfile) {
    const Result r = run("--headless --device --profile zh-tw --frames 10");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// The machine's time zone is no input of a headless run: the reminder a device schedules at its
// start is kept in UTC whatever zone the machine is in.
TEST_F(BmxCommandLine, AHeadlessDeviceTellsItsDatesInUtcOnAnyMachine) {
    // One zone ahead of UTC and one behind, so a local time leaking into the saved reminder would
    // differ from "UTC" in either run.
    for (const std::string zone : {"Asia/Tokyo", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        // Each zone gets its own data folder, named by the part before '/' ("data-Asia",
        // "data-America"), so the second run cannot read the file the first one left.
        const std::string data = path("data-" + zone.substr(0, zone.find('/')));
        const Result r = run("--headless --device --frames 10 --data-dir " + data, "TZ=" + zone);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(fs::path(data) / "device" / "phone" / "LocalNotifications.json");
        // A missing file reads as an empty string, so the check below fails and prints it rather
        // than crashing.
        const std::string kept{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(kept.find("\"timeZone\": \"UTC\""), std::string::npos) << kept;
    }
}

// The L key makes the game's leaderboard call on a device: the player is signed in, the
// standard screen shows over the game, and its Done button closes it again. The events the
// extension hears are diagnostics of the device: in its log, and on the terminal only with
// --device-verbose.
TEST_F(BmxCommandLine, TheLeaderboardKeyShowsTheStandardScreenUntilDone) {
    // L (key 76) is pressed at frame 90 and released at 91; the click at frame 160 falls between
    // the screenshots at 150 and 200.
    write("board.txt", "90 keydown 76\n91 keyup 76\n160 click 725 33\n");
    // The ride runs once quiet and once verbose, each with its own data folder so the two device
    // logs never mix.
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--device-verbose" : "quiet");
        const std::string data = path(verbose ? "data-verbose" : "data-quiet");
        const Result r =
            run(std::string("--headless --device ") + (verbose ? "--device-verbose " : "") +
                "--data-dir " + data + " --input " + path("board.txt") + " --screenshot 150:" +
                path("board.png") + " --screenshot 200:" + path("after.png"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(fs::path(data) / "device" / "phone" / "device.log");
        const std::string log{std::istreambuf_iterator<char>(in), {}};
        const auto signedIn = log.find("internal event LocalPlayerAuthenticated\n");
        const auto closed = log.find("internal event GameCenterViewRemoved\n");
        ASSERT_NE(signedIn, std::string::npos) << log;
        ASSERT_NE(closed, std::string::npos) << log;
        EXPECT_LT(signedIn, closed);
        // Searching again from just past the first match shows the screen was closed exactly once.
        EXPECT_EQ(log.find("internal event GameCenterViewRemoved", closed + 1), std::string::npos);
        if (verbose) {
            EXPECT_NE(r.output.find("internal event LocalPlayerAuthenticated\n"), std::string::npos)
                << r.output;
        } else {
            // Quiet runs must print no line of the extension's events at all, not just the sign-in
            // one.
            EXPECT_EQ(r.output.find("internal event"), std::string::npos) << r.output;
        }
    }

    // The Done button's blue, at the top right of the phone's screen, only while it shows.
    const auto blueAt = [](const std::string& file) {
        const PngImage image(file);
        EXPECT_TRUE(image.ok());
        // Masking with 0xffffff keeps only the low 24 bits, so whatever pixel() puts in the top
        // byte does not affect the comparison.
        return (image.pixel(810, 60) & 0xffffff) == 0x007aff;
    };
    EXPECT_TRUE(blueAt(path("board.png")));
    EXPECT_FALSE(blueAt(path("after.png")));
}

TEST_F(BmxCommandLine, BadInputFileStopsBeforeAnythingRuns) {
    write("moves.txt", "1 keydown 32\n\n5 jump 3\n");
    const Result r = run("--headless --frames 10 --input " + path("moves.txt") +
                         " --screenshot 1:" + path("never.png"));
    // Exit code 2, together with no screenshot of frame 1, shows the file was refused before the
    // first frame.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find(path("moves.txt") + ":3:"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(path("never.png")));
}

// Without a display, so that a bad command line is seen to be refused before a window is tried.
constexpr const char* noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";

TEST_F(BmxCommandLine, UsageErrorsExitWithCodeTwoAndSayWhatIsWrong) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    // A value too large for any integer or double (99999999999999999999, 1e400) is reported as out
    // of range, not as "not a number"; a fraction gets its own message.
    const std::vector<Case> cases = {
        {"--frames 0", "--frames: must be from 1 to 1000000"},
        {"--frames -3", "--frames: must be from 1 to 1000000"},
        {"--frames many", "--frames: 'many' is not a number"},
        {"--frames 2.5", "--frames: '2.5' is not a whole number"},
        {"--frames 1000001", "--frames: must be from 1 to 1000000"},
        {"--frames 99999999999999999999", "--frames: must be from 1 to 1000000"},
        {"--fps 0", "--fps: must be from 1 to 1000"},
        {"--fps 1001", "--fps: must be from 1 to 1000"},
        {"--fps nan", "--fps: 'nan' is not a number"},
        {"--fps -inf", "--fps: '-inf' is not a number"},
        {"--fps 1e400", "--fps: must be from 1 to 1000"},
        {"--headless --screenshot 1000001:" + path("far.png"), "is not FRAME:PATH"},
        {"--seed -1", "--seed: must be from 0 to 4294967295"},
        {"--level 99", "--level: must be from 1 to 15"},
        {"--level 0", "--level: must be from 1 to 15"},
        {"--bogus", "--bogus"},
        {"--headless --frames 5 --screenshot 6:" + path("late.png"), "after the last one (5)"},
        {"--headless --screenshot 3", "'3' is not FRAME:PATH"},
        {"--headless --input " + path("missing.txt"), "missing.txt"},
        {"--screenshot 3:" + path("a.png"), "need --headless"},
        {"--headless --profile pad", "need --device"},
        {"--headless --device-verbose", "need --device"},
        {"--io-patience 5", "need --headless"},
        {"--headless --io-patience -1", "--io-patience: must be from 0 to 86400"},
        {"--headless --io-patience soon", "--io-patience: 'soon' is not a number"},
        {"--headless --device --profile watch", "bmx: watch: no such profile"},
        {"--headless --device --profile " + path("tablet.json"),
         "bmx: " + path("tablet.json") + ": idiom: missing"},
    };
    // The profile case reads this file, so it is written before the loop; "{}" has no idiom field.
    write("tablet.json", "{}");
    for (const Case& c : cases) {
        // Without a display, a usage error that slipped past the checks would reach the window and
        // exit with 1 instead of 2.
        const Result r = run(c.arguments, noDisplay);
        EXPECT_EQ(r.exitCode, 2) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

TEST_F(BmxCommandLine, DataDirThatIsNoFolderStopsBeforeTheFirstFrame) {
    // "saves" is a regular file: the first case uses it as the folder, the second asks for a
    // folder beneath it.
    write("saves", "not a folder\n");
    const struct {
        std::string dataDir;
        std::string said;
    } cases[] = {
        {path("saves"), path("saves") + " is a file, not a folder"},
        {path("saves") + "/bmx", path("saves") + " is not a folder"},
    };
    for (const auto& c : cases) {
        const Result r = run("--headless --frames 5 --data-dir " + c.dataDir +
                             " --screenshot 1:" + path("never.png"));
        EXPECT_EQ(r.exitCode, 2) << c.dataDir << "\n" << r.output;
        EXPECT_NE(r.output.find("--data-dir"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(path("never.png")));
    }
    // A data folder whose parents do not exist yet is created, and the save is written into it.
    EXPECT_EQ(run("--headless --frames 5 --data-dir " + path("fresh/saves")).exitCode, 0);
    EXPECT_TRUE(fs::exists(path("fresh/saves/Skarv.json")));
}

TEST_F(BmxCommandLine, WholeNumbersAreReadAsDecimal) {
    // Read as octal, 010 would be 8 frames and the screenshot of frame 10 would be refused.
    const Result r = run("--headless --frames 010 --screenshot 10:" + path("x.png"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(path("x.png")));
}

TEST_F(BmxCommandLine, HelpListsTheFlagsKeysSaveFolderAndExitCodesWithoutADisplay) {
    // Help must be printed and exit 0 without a display, before any window is tried.
    const Result r = run("--help", noDisplay);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const char* text :
         {"--headless", "--frames", "--input", "--screenshot", "--fps", "--seed", "--data-dir",
          "--device", "--server", "--level", "--symbol-sheet", "--replay", "--io-patience",
          // keys
          "Space released", "Up arrow", "F11, Alt+Enter", "pause (top left)",
          // the default save folder
          "$XDG_DATA_HOME/bmx", "~/.local/share/bmx",
          // exit codes
          "0 done", "1 the run failed", "2 bad command line or input file"}) {
        EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;
    }
}

// The on-screen arrows answer a finger from the first frame of a level started from the command
// line: touching the right arrow rides exactly as the space bar does.
TEST_F(BmxCommandLine, ThePadAnswersTouchesInALevelStartedFromTheCommandLine) {
    // Space is pressed at frames 10 and 30, and each press is released one frame later.
    write("keys.txt", "10 keydown 32\n11 keyup 32\n30 keydown 32\n31 keyup 32\n");
    // The touches fall on the same frames as the key presses, with finger 0 at stage point (63,
    // 409).
    write("touches.txt",
          "10 touchbegin 0 63 409\n11 touchend 0 63 409\n"
          "30 touchbegin 0 63 409\n31 touchend 0 63 409\n");
    write("nothing.txt", "");
    // Each ride has its own data folder, so nothing one ride saves reaches the next.
    for (const char* ride : {"keys", "touches", "nothing"}) {
        const std::string name = ride;
        const Result r =
            run("--headless --level 1 --frames 60 --data-dir " + path(name + "-data") +
                " --input " + path(name + ".txt") + " --screenshot 60:" + path(name + ".png"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    auto bytes = [this](const std::string& name) {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Comparing the PNG files byte for byte holds only if the touch ride and the key ride ended on
    // the same frame.
    EXPECT_EQ(bytes("touches.png"), bytes("keys.png"));
    // The empty ride differs, which shows the key presses (and so the touches) really moved the
    // rider by frame 60.
    EXPECT_NE(bytes("nothing.png"), bytes("keys.png"));
}

TEST_F(BmxCommandLine, WindowWithoutADisplaySaysToUseHeadless) {
    // A window with no display is a failed run (code 1), not a bad command line, and the message
    // points to --headless.
    const Result r = run("--frames 1", noDisplay);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(BmxCommandLine, WindowOpensUnderAVirtualDisplay) {
    // std::system returns 0 only when the shell finds xvfb-run on the PATH.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    // The dummy audio driver lets the run start with no sound device, and xvfb-run's -a picks a
    // free display number.
    const Result r = run("--frames 30 --fps 60", "SDL_AUDIODRIVER=dummy xvfb-run -a");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace

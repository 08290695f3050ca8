// bmx: the game. Parses the command line, sets up the runtime and picks a backend.
#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "device/core/Device.h"
#include "device/core/DeviceLog.h"
#include "device/profile/DeviceProfile.h"
#include "game/app/LeaderboardKey.h"
#include "game/app/LevelStart.h"
#include "game/app/Main.h"
#include "game/symbols/SymbolSheet.h"
#include "replay/ReplayRun.h"
#include "runtime/backend/headless/FrameLimit.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/backend/headless/RecordingMixer.h"
#include "runtime/backend/window/SdlMixer.h"
#include "runtime/backend/window/WindowBackend.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"

namespace {

// The document class, built on the stage as the application starts. With a start level the
// play screen of that level replaces the main menu.
std::shared_ptr<Main> startGameAt(rt::Stage& stage, int startLevel) {
    // The caller keeps the returned pointer alive for the whole run; a start level of 0 or less
    // leaves the main menu showing.
    auto main = startGame(stage);
    if (startLevel > 0)
        openLevel(*main, startLevel);
    return main;
}

// Why saves could never be kept in the folder, or "" when it is usable: the folder, or the
// nearest of its parents that exists, is not a folder.
std::string dataDirProblem(const std::filesystem::path& dir) {
    // With the error_code overload, a path whose status cannot be read does not throw and counts
    // as absent.
    std::error_code ec;
    // Walks from dir up through its parents. A relative path stops once its parent is empty. An
    // absolute path reaches "/", which exists as a folder and returns. For example, "/tmp/f/x"
    // with /tmp/f a file gives "/tmp/f/x cannot be made: /tmp/f is not a folder".
    for (std::filesystem::path at = dir; !at.empty(); at = at.parent_path()) {
        const auto status = std::filesystem::status(at, ec);
        if (!std::filesystem::exists(status))
            continue;
        if (std::filesystem::is_directory(status))
            return "";
        return at == dir ? dir.string() + " is a file, not a folder"
                         : dir.string() + " cannot be made: " + at.string() + " is not a folder";
    }
    // An empty path, the case when --data-dir is not given, skips the loop and gets here.
    return "";
}

// Exit codes: 0 done, 1 the run failed (no window, a screenshot not written), 2 bad usage.
constexpr int usageError = 2;

// Printing through a stream writes 1.0 as "1" and 1000.0 as "1000", where std::to_string would
// give "1.000000".
template <typename T>
std::string shown(T value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Checks a numeric option by its value: a finite number from low to high, or a message that
// names the range. CLI11's own ranges print their limits as doubles and let NaN through, and its
// integer reading takes 010 as octal, so whole numbers are handed on in plain decimal (the
// option takes it with transform(), as check() would throw the rewritten text away).
template <typename T>
CLI::Validator numberIn(T low, T high) {
    const std::string outOfRange = "must be from " + shown(low) + " to " + shown(high);
    return CLI::Validator(
        [=](std::string& input) -> std::string {
            const char* end = input.data() + input.size();
            double approximate = 0;
            // from_chars takes no leading '+', spaces or "0x". So "0x10" stops after the 0 and
            // fails the whole-input test below, while "inf" and "nan" parse and are then rejected
            // by isfinite.
            const auto [at, error] = std::from_chars(input.data(), end, approximate);
            if (error == std::errc::result_out_of_range && at == end)
                return outOfRange;  // beyond a double: 1e400
            if (error != std::errc() || at != end || !std::isfinite(approximate))
                return "'" + input + "' is not a number";
            // The range is checked on the double first, so a whole-number option given 1e30 gets
            // the range message instead of "not a whole number".
            if (approximate < static_cast<double>(low) || approximate > static_cast<double>(high))
                return outOfRange;
            if constexpr (std::is_integral_v<T>) {
                T exact{};
                // For an integer type the text is parsed again exactly in base 10. "2.5" and "1e3"
                // stop at '.' or 'e' and are refused, and "010" reads as 10.
                const auto [wholeAt, wholeError] = std::from_chars(input.data(), end, exact);
                // This catches a value beyond the type itself that passed the double comparison.
                if (wholeError == std::errc::result_out_of_range)
                    return outOfRange;
                if (wholeError != std::errc() || wholeAt != end)
                    return "'" + input + "' is not a whole number";
                // The text is replaced by its plain decimal form, such as "010" becoming "10", so
                // CLI11 never reads it as octal.
                input = shown(exact);
            }
            // An empty string tells CLI11 the value is valid.
            return {};
        },
        "");
}

constexpr const char* helpFooter = R"(Keys in the window:
  Space released  pedal (one stroke; only on the ground)
  Up arrow        jump
  F11, Alt+Enter  full screen on and off
  Mouse           the buttons; while riding: pause (top left), sound on/off, more games
  Touch, mouse    the two arrows on the screen: pedal and jump
  L               with --device: the game's leaderboard (Game Center's standard screen)
Closing the window ends the game.

Saved games are kept in --data-dir, by default $XDG_DATA_HOME/bmx, or ~/.local/share/bmx when
XDG_DATA_HOME is not set. With --device the simulated phone keeps its files (device.log, user
defaults, scheduled notifications) in the folder device/<profile name> there.

Exit codes: 0 done; 1 the run failed (no window could be opened, a screenshot could not be
written); 2 bad command line or input file (nothing runs).)";

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"bmx: a side-scrolling BMX stunt game"};
    rt::RuntimeOptions runtimeOptions;
    // A window run is the default; only --headless turns it off.
    runtimeOptions.headless = false;
    // 0 means --frames was not given.
    std::uint64_t frames = 0;
    std::string inputFile;
    std::vector<std::string> screenshots;
    std::string dataDir;
    int startLevel = 0;

    app.add_flag("--headless", runtimeOptions.headless,
                 "Step frames as fast as possible without a window");
    app.add_option("--frames", frames,
                   "Stop after N frames, 1 to " + std::to_string(rt::MAX_FRAME) +
                       " (headless default: the last scripted input or screenshot)")
        ->type_name("N")
        ->transform(numberIn<std::uint64_t>(1, rt::MAX_FRAME));
    app.add_option("--input", inputFile, "Headless: timed input events, one per line")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    app.add_option("--screenshot", screenshots,
                   "Headless: write a PNG of frame FRAME after it is rendered (repeatable)")
        ->type_name("FRAME:PATH")
        ->allow_extra_args(false);
    app.add_option("--fps", runtimeOptions.fps, "Frames per second, 1 to 1000")
        ->type_name("N")
        ->transform(numberIn(1.0, 1000.0))
        ->capture_default_str();
    app.add_option("--seed", runtimeOptions.seed, "Seed of the random generator, 0 to 4294967295")
        ->type_name("N")
        ->transform(numberIn(std::uint32_t{0}, std::numeric_limits<std::uint32_t>::max()))
        ->capture_default_str();
    app.add_option("--data-dir", dataDir,
                   "Where saved games are kept (default: $XDG_DATA_HOME/bmx or ~/.local/share/bmx)")
        ->type_name("DIR");
    app.add_flag("--device", runtimeOptions.device,
                 "Run as a simulated device with the extension active");
    std::string profileName = "phone";
    auto* profileOption =
        app.add_option("--profile", profileName,
                       "With --device: a shipped device profile or a profile file (default: phone)")
            ->type_name("NAME|PATH");
    bool deviceVerbose = false;
    auto* verboseOption = app.add_flag("--device-verbose", deviceVerbose,
                                       "With --device: the device log on stderr too");
    std::vector<std::string> makerHosts;
    // With the delimiter and expected(8), exactly eight hosts must be given, either
    // comma-separated or as separate values.
    auto* hostsOption =
        app.add_option("--maker-hosts", makerHosts,
                       "With --device: the eight hosts of the maker's servers, comma-separated, "
                       "tried in order (default: the profile's, 127.0.0.1 to 127.0.0.8)")
            ->type_name("HOST[:PORT],...")
            ->delimiter(',')
            ->expected(8);
    app.add_option("--server", runtimeOptions.server, "Address of the version server")
        ->type_name("URL");
    app.add_option("--level", startLevel, "Start straight in level N (1-15) after the start-up")
        ->type_name("N")
        ->transform(numberIn(1, Main::LEVEL_COUNT));
    std::string symbolSheetDir;
    app.add_option("--symbol-sheet", symbolSheetDir,
                   "Write contact sheets (PNG) of every symbol, frame, button and screen into DIR, "
                   "then exit")
        ->type_name("DIR");
    // The default patience comes from HeadlessOptions as seconds, so the help shows it and an
    // unchanged value converts back to the same time.
    double ioPatienceSeconds =
        std::chrono::duration<double>(rt::HeadlessOptions::defaultIoPatience).count();
    auto* patienceOption =
        app.add_option("--io-patience", ioPatienceSeconds,
                       "Headless: give up a request whose server sent nothing for this many "
                       "seconds, or whose reply is not whole after twice as many, 0 to 86400; "
                       "it then fails at its own time-out. Only time in which bmx was reading "
                       "counts: a stall of bmx itself does not")
            ->type_name("SECONDS")
            ->transform(numberIn(0.0, 86400.0))
            ->capture_default_str();
    std::string replayFile;
    app.add_option("--replay", replayFile,
                   "Headless: play a recorded ride from its level and print its result line")
        ->type_name("FILE");
    app.footer(helpFooter);

    try {
        app.parse(argc, argv);
        // --io-patience is tested by how often it was given, as its variable always holds a value.
        // These checks throw inside the try so they get CLI11's usual error output and exit code
        // 2.
        if (!runtimeOptions.headless && (!inputFile.empty() || !screenshots.empty() ||
                                         !replayFile.empty() || patienceOption->count() > 0)) {
            throw CLI::ValidationError(
                "--input, --screenshot, --replay and --io-patience need --headless");
        }
        if (!runtimeOptions.device &&
            (profileOption->count() > 0 || verboseOption->count() > 0 || hostsOption->count() > 0))
            throw CLI::ValidationError(
                "--profile, --device-verbose and --maker-hosts need --device");
    } catch (const CLI::ParseError& e) {
        // app.exit prints help or the error and returns 0 only for help-style exits, so those end
        // with 0 and every other parse error ends with 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : usageError;
    }
    // The folder is checked before any branch runs, so replays and symbol sheets get the same
    // check.
    if (const std::string problem = dataDirProblem(dataDir); !problem.empty()) {
        std::cerr << "bmx: --data-dir " << problem << "\n";
        return usageError;
    }
    runtimeOptions.dataDir = dataDir;
    // A replay brings its own level, frame rate, seed and input.
    if (!replayFile.empty()) {
        std::vector<rt::ScreenshotRequest> shots;
        try {
            for (const auto& text : screenshots)
                shots.push_back(rt::ScreenshotRequest::parse(text));
        } catch (const std::exception& e) {
            std::cerr << "bmx: " << e.what() << "\n";
            return usageError;
        }
        // The replay's own result becomes the exit code.
        return playReplayFile(replayFile, std::cout, std::cerr, std::move(shots));
    }

    if (!symbolSheetDir.empty()) {
        try {
            // A runtime exists only while the sheets are written, and each written file is printed
            // on its own line. Any exception, including one from the runtime's constructor, ends
            // with 1.
            rt::Runtime sheetRuntime(runtimeOptions);
            for (const auto& file : writeSymbolSheets(symbolSheetDir))
                std::cout << file.string() << "\n";
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "bmx: " << e.what() << "\n";
            return 1;
        }
    }

    std::optional<dev::DeviceProfile> profile;
    if (runtimeOptions.device) {
        try {
            // An unknown name throws ProfileError and becomes a usage error. Given hosts replace
            // the profile's, and expected(8) ensures there are eight.
            profile = dev::DeviceProfile::find(profileName);
            if (!makerHosts.empty())
                profile->makerHosts = makerHosts;
        } catch (const dev::ProfileError& e) {
            std::cerr << "bmx: " << e.what() << "\n";
            return usageError;
        }
    }

    // In a window run these options stay at their defaults and are never handed on.
    rt::HeadlessOptions headlessOptions;
    if (runtimeOptions.headless) {
        try {
            headlessOptions.frames = frames;
            // Seconds are rounded to whole milliseconds, so 1.5 becomes 1500 ms and 0.0004 becomes
            // 0 ms.
            headlessOptions.ioPatience = std::chrono::round<std::chrono::milliseconds>(
                std::chrono::duration<double>(ioPatienceSeconds));
            if (!inputFile.empty())
                headlessOptions.input = rt::InputScript::load(inputFile);
            for (const auto& text : screenshots) {
                headlessOptions.screenshots.push_back(rt::ScreenshotRequest::parse(text));
            }
            // Loading and validation errors all give exit code 2 before any runtime is made.
            headlessOptions.validate();
        } catch (const std::exception& e) {
            std::cerr << "bmx: " << e.what() << "\n";
            return usageError;
        }
    }

    // The machine's time zone is no input of a headless run: its dates are told in UTC, so the
    // same run writes the same files on every machine. Set before any thread starts.
    if (runtimeOptions.headless) {
        // setenv comes before tzset so the C library rereads TZ; both happen before the Runtime
        // below is built.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // A phone suspends an application in the background; the plain desktop game runs on.
    runtimeOptions.suspendInBackground = runtimeOptions.device;
    rt::Runtime runtime(runtimeOptions);
    if (profile) {
        // The trace sink is set only after the device has started, so the extension's lines go
        // through the device's log.
        dev::Device::start(runtime, std::move(*profile)).setVerbose(deviceVerbose);
        // The extension's diagnostics (the events it hears, its start-up) belong with the
        // device's: in its log, and on the terminal only with --device-verbose.
        rt::setTraceSink([](const std::string& line) { dev::log(line); });
    }
    rt::Stage stage;
    // The stage runs at the checked --fps value, which is also what the runtime was given.
    stage.setFrameRate(runtimeOptions.fps);

    if (runtimeOptions.headless) {
        // A headless run records sound instead of playing it.
        runtime.setSoundMixer(std::make_shared<rt::RecordingMixer>());
        try {
            // The backend reports touch support before the game asks for it.
            rt::HeadlessBackend backend(runtime, stage, std::move(headlessOptions));
            // game holds the document class until run returns; dropping it earlier would release
            // the game while frames still run.
            auto game = startGameAt(stage, startLevel);
            if (runtimeOptions.device)
                openLeaderboardOnKey(stage);
            // The backend's result is the exit code.
            return backend.run();
        } catch (const std::exception& e) {
            std::cerr << "bmx: " << e.what() << "\n";
            return 1;
        }
    }
    rt::WindowOptions windowOptions;
    // A window run also stops after --frames frames; with 0 no limit is set here.
    windowOptions.frames = frames;
    try {
        rt::WindowBackend backend(runtime, stage, windowOptions);
        // The SDL mixer is set only once the window backend has been constructed without throwing.
        runtime.setSoundMixer(std::make_shared<rt::SdlMixer>());
        auto game = startGameAt(stage, startLevel);
        if (runtimeOptions.device)
            openLeaderboardOnKey(stage);
        return backend.run();
    } catch (const rt::WindowError& e) {
        std::cerr << "bmx: " << e.what() << "; run 'bmx --headless' to play without a window\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "bmx: " << e.what() << "\n";
        return 1;
    }
}

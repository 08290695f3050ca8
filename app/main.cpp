// bmx: the game. Parses the command line, sets up the runtime and picks a backend.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/replay/ReplayRun.h"
#include "game/app/MAINMENU.h"
#include "game/app/Main.h"
#include "game/symbols/SymbolSheet.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/backend/headless/RecordingMixer.h"
#include "runtime/backend/window/SdlMixer.h"
#include "runtime/backend/window/WindowBackend.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"

namespace {

// The document class, built on the stage as the application starts. With a start level the
// play screen of that level replaces the main menu.
std::shared_ptr<Main> startGame(rt::Stage& stage, int startLevel) {
    registerSymbols();
    auto main = std::make_shared<Main>();
    stage.addChild(main);
    if (startLevel > 0) {
        for (const auto& child : std::vector(main->children())) {
            if (std::dynamic_pointer_cast<MAINMENU>(child))
                main->removeChild(child);
        }
        main->level = startLevel - 1;
        main->initGame();
    }
    return main;
}

// Why saves could never be kept in the folder, or "" when it is usable: the folder, or the
// nearest of its parents that exists, is not a folder.
std::string dataDirProblem(const std::filesystem::path& dir) {
    std::error_code ec;
    for (std::filesystem::path at = dir; !at.empty(); at = at.parent_path()) {
        const auto status = std::filesystem::status(at, ec);
        if (!std::filesystem::exists(status))
            continue;
        if (std::filesystem::is_directory(status))
            return "";
        return at == dir ? dir.string() + " is a file, not a folder"
                         : dir.string() + " cannot be made: " + at.string() + " is not a folder";
    }
    return "";
}

// Exit codes: 0 done, 1 the run failed (no window, a screenshot not written), 2 bad usage.
constexpr int usageError = 2;

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"bmx: a side-scrolling BMX stunt game"};
    rt::RuntimeOptions runtimeOptions;
    runtimeOptions.headless = false;
    std::uint64_t frames = 0;
    std::string inputFile;
    std::vector<std::string> screenshots;
    std::string dataDir;
    int startLevel = 0;

    app.add_flag("--headless", runtimeOptions.headless,
                 "Step frames as fast as possible without a window");
    app.add_option("--frames", frames,
                   "Stop after N frames (headless default: the last scripted input or screenshot)")
        ->check(CLI::PositiveNumber);
    app.add_option("--input", inputFile, "Headless: timed input events, one per line")
        ->check(CLI::ExistingFile);
    app.add_option("--screenshot", screenshots,
                   "Headless: write a PNG of frame FRAME after it is rendered (repeatable)")
        ->type_name("FRAME:PATH")
        ->allow_extra_args(false);
    app.add_option("--fps", runtimeOptions.fps, "Frames per second")
        ->check(CLI::Range(1.0, 1000.0))
        ->capture_default_str();
    app.add_option("--seed", runtimeOptions.seed, "Seed of the random generator")
        ->capture_default_str();
    app.add_option("--data-dir", dataDir, "Where saved games are kept");
    app.add_flag("--device", runtimeOptions.device,
                 "Run as a simulated device with the extension active");
    app.add_option("--server", runtimeOptions.server, "Address of the version server");
    app.add_option("--level", startLevel, "Start straight in level N (1-15) after the start-up")
        ->check(CLI::Range(1, Main::LEVEL_COUNT));
    std::string symbolSheetDir;
    app.add_option("--symbol-sheet", symbolSheetDir,
                   "Write contact sheets (PNG) of every symbol, frame, button and screen into DIR, "
                   "then exit");
    std::string replayFile;
    app.add_option("--replay", replayFile,
                   "Headless: play a recorded ride from its level and print its result line");

    try {
        app.parse(argc, argv);
        if (!runtimeOptions.headless &&
            (!inputFile.empty() || !screenshots.empty() || !replayFile.empty())) {
            throw CLI::ValidationError("--input, --screenshot and --replay need --headless");
        }
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : usageError;
    }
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
        return playReplayFile(replayFile, std::cout, std::cerr, std::move(shots));
    }

    if (!symbolSheetDir.empty()) {
        try {
            rt::Runtime sheetRuntime(runtimeOptions);
            for (const auto& file : writeSymbolSheets(symbolSheetDir))
                std::cout << file.string() << "\n";
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "bmx: " << e.what() << "\n";
            return 1;
        }
    }

    rt::HeadlessOptions headlessOptions;
    if (runtimeOptions.headless) {
        try {
            headlessOptions.frames = frames;
            if (!inputFile.empty())
                headlessOptions.input = rt::InputScript::load(inputFile);
            for (const auto& text : screenshots) {
                headlessOptions.screenshots.push_back(rt::ScreenshotRequest::parse(text));
            }
            headlessOptions.validate();
        } catch (const std::exception& e) {
            std::cerr << "bmx: " << e.what() << "\n";
            return usageError;
        }
    }

    rt::Runtime runtime(runtimeOptions);
    rt::Stage stage;
    stage.setFrameRate(runtimeOptions.fps);

    if (runtimeOptions.headless) {
        runtime.setSoundMixer(std::make_shared<rt::RecordingMixer>());
        try {
            // The backend reports touch support before the game asks for it.
            rt::HeadlessBackend backend(runtime, stage, std::move(headlessOptions));
            auto game = startGame(stage, startLevel);
            return backend.run();
        } catch (const std::exception& e) {
            std::cerr << "bmx: " << e.what() << "\n";
            return 1;
        }
    }
    rt::WindowOptions windowOptions;
    windowOptions.frames = frames;
    try {
        rt::WindowBackend backend(runtime, stage, windowOptions);
        runtime.setSoundMixer(std::make_shared<rt::SdlMixer>());
        auto game = startGame(stage, startLevel);
        return backend.run();
    } catch (const rt::WindowError& e) {
        std::cerr << "bmx: " << e.what() << "; run 'bmx --headless' to play without a window\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "bmx: " << e.what() << "\n";
        return 1;
    }
}

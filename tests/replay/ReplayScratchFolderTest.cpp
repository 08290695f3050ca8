// A replay keeps its save data in a scratch folder of its own: made fresh under the temporary
// folder, never one someone placed there, and gone when the ride ends, also by a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "replay/Replay.h"
#include "replay/ReplayRun.h"
#include "replay/StopSignals.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Points TMPDIR at a folder of the test's own, so everything a run leaves there can be seen.
class ReplayScratchFolder : public testing::Test {
  protected:
    ReplayScratchFolder() {
        fs::create_directories(tmp());
        if (const char* old = std::getenv("TMPDIR"))
            oldTmpdir_ = old;
        ::setenv("TMPDIR", tmp().c_str(), 1);
    }
    ~ReplayScratchFolder() override {
        if (oldTmpdir_.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", oldTmpdir_.c_str(), 1);
    }

    fs::path tmp() const { return root_ / "tmp"; }

    // Names in the temporary folder, with "/" after the ones that are real folders (not links).
    std::set<std::string> tmpEntries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(tmp())) {
            const bool folder = entry.is_directory() && !entry.is_symlink();
            names.insert(entry.path().filename().string() + (folder ? "/" : ""));
        }
        return names;
    }

    static Replay ride(std::uint64_t frames) {
        std::istringstream text("bmx-replay 1\nlevel 1\nframes " + std::to_string(frames) +
                                "\n3 keydown 32\n4 keyup 32\n");
        return Replay::parse(text, "ride.replay");
    }

    TempFolder root_{"bmx-scratch-test"};
    std::string oldTmpdir_;
};

std::string contents(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST_F(ReplayScratchFolder, LinksPlantedAtLikelyNamesAreLeftAloneAndNothingIsLeftBehind) {
    // Someone else's save data, and links to it wherever a scratch folder name could be guessed.
    const fs::path victim = root_ / "victim";
    fs::create_directories(victim);
    std::ofstream(victim / "Skarv.json") << "precious";
    std::set<std::string> planted;
    for (const std::string& name : {"bmx-replay-" + std::to_string(::getpid()) + "-0",
                                    "bmx-replay-" + std::to_string(::getpid()) + "-1",
                                    std::string("bmx-replay-XXXXXX"), std::string("bmx-replay")}) {
        fs::create_directory_symlink(victim, tmp() / name);
        planted.insert(name);
    }

    const Replay replay = ride(20);
    ReplayRun run(replay);
    std::set<std::string> during;
    run.setObserver([&](std::uint64_t frame, const GAMESCREEN&) {
        if (frame == 10)
            during = tmpEntries();
    });
    EXPECT_EQ(run.play().frames, 20u);

    // While the ride went on, its folder was one new real folder beside the links.
    ASSERT_EQ(during.size(), planted.size() + 1);
    for (const std::string& name : during) {
        if (!planted.contains(name)) {
            EXPECT_EQ(name.rfind("bmx-replay-", 0), 0u) << name;
            EXPECT_EQ(name.back(), '/') << name;
        }
    }
    EXPECT_EQ(tmpEntries(), planted);
    EXPECT_EQ(contents(victim / "Skarv.json"), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 1);
}

TEST_F(ReplayScratchFolder, ASignalEndsTheRideAfterItsFrameAndTheFolderIsRemoved) {
    StopSignals signals;
    const Replay replay = ride(200);
    ReplayRun run(replay);
    run.setObserver([](std::uint64_t frame, const GAMESCREEN&) {
        if (frame == 7)
            ::raise(SIGTERM);
    });
    run.setStopWhen([](std::uint64_t, const GAMESCREEN&) { return StopSignals::caught() != 0; });
    EXPECT_EQ(run.play().frames, 7u);
    EXPECT_EQ(StopSignals::caught(), SIGTERM);
    EXPECT_TRUE(tmpEntries().empty());
}

TEST(StopSignals, TheProcessStillEndsByTheSignal) {
    // Each case starts as a process started in the foreground does, with the signal handled by
    // default: a script's background job (`./test &`) starts with SIGINT ignored.
    // Passed on once the run has cleaned up.
    EXPECT_EXIT(
        {
            ::signal(SIGINT, SIG_DFL);
            StopSignals signals;
            ::raise(SIGINT);
            if (StopSignals::caught() != SIGINT)
                ::_exit(3);
            signals.raiseCaught();
            ::_exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
    // A second signal while the run is still cleaning up ends it at once.
    EXPECT_EXIT(
        {
            ::signal(SIGTERM, SIG_DFL);
            StopSignals signals;
            ::raise(SIGTERM);
            ::raise(SIGTERM);
            ::_exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
    // A signal the process was started to ignore stays ignored.
    EXPECT_EXIT(
        {
            ::signal(SIGTERM, SIG_IGN);
            StopSignals signals;
            ::raise(SIGTERM);
            ::_exit(StopSignals::caught() == 0 ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

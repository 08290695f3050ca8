// autopilot: plans a ride through a level with the player's keys and writes it as a replay,
// then plays the replay back through the game and prints its result line.
#include <CLI/CLI.hpp>

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "game/app/GAMESCREEN.h"
#include "game/objects/collectable.h"
#include "game/ride/biker.h"
#include "replay/ReplayRun.h"
#include "replay/RideTrace.h"
#include "replay/ScratchDataDir.h"
#include "tools/autopilot/BeamSearch.h"
#include "tools/autopilot/GameProcess.h"
#include "tools/autopilot/Goal.h"
#include "tools/autopilot/ProcessTree.h"
#include "tools/autopilot/TokenGap.h"

namespace {

// Jumps (a trick is worth 100 points at once) and grinding frames of a played replay, and for
// each token the nearest the bike came to it (stage pixels) while it was out.
struct RideFigures {
    int jumps = 0;
    int grindFrames = 0;
    std::map<const collectable*, std::pair<double, double>> tokenAt;  // level x, y
    std::map<const collectable*, double> nearest;
    std::map<const collectable*, bool> taken;
};

RideResult playBack(const Replay& replay, RideFigures* figures, RideTrace* trace) {
    ReplayRun run(replay);
    int lastScore = 0;
    run.setObserver([&](std::uint64_t frame, const GAMESCREEN& screen) {
        trace->afterFrame(frame, screen);
        if (screen.currentScore() - lastScore >= 100)
            ++figures->jumps;
        lastScore = screen.currentScore();
        if (screen.destroyed() || !screen.bike())
            return;
        if (screen.bike()->grinding())
            ++figures->grindFrames;
        for (const auto& object : screen.objects()) {
            const auto* token = dynamic_cast<const collectable*>(object.get());
            if (!token)
                continue;
            figures->tokenAt[token] = {token->x(), token->y()};
            figures->taken[token] = !token->visible();
            const double gap = tokenGap(*token, *screen.bike());
            if (token->visible() && gap >= 0 &&
                (!figures->nearest.count(token) || gap < figures->nearest[token]))
                figures->nearest[token] = gap;
        }
    });
    return run.play();
}

// Plays each replay as it is and writes its result and trace back into it.
int retraceFiles(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        Replay replay;
        try {
            replay = Replay::load(file);
        } catch (const ReplayError& e) {
            std::cerr << "autopilot: " << e.what() << "\n";
            return 2;
        }
        RideFigures figures;
        RideTrace trace;
        const RideResult result = playBack(replay, &figures, &trace);
        replay.expect = result.line();
        replay.trace = trace.samples();
        std::ofstream out(file);
        replay.write(out);
        if (!out) {
            std::cerr << "autopilot: cannot write " << file << "\n";
            return 1;
        }
        std::cout << file << ": " << result.line() << " jumps=" << figures.jumps
                  << " grind_frames=" << figures.grindFrames << "\n";
    }
    return 0;
}

// The game processes' save folder, removed when the planner ends: by then the processes that
// may still have written to it after the search are gone too.
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"autopilot: find a replay for a level"};
    GameProcess::Settings game;
    BeamSearch::Settings search;
    std::string output;
    std::string goalName = "medals";
    int workers = 3;
    int checkpoint = 1;
    std::vector<std::string> retrace;
    auto* level = app.add_option("--level", game.level, "Level (1-15)")->check(CLI::Range(1, 15));
    auto* out = app.add_option("--out", output, "Replay file to write");
    app.add_option("--retrace", retrace,
                   "Play these replays and record their result and trace in them again")
        ->excludes(level)
        ->excludes(out);
    app.add_option("--goal", goalName, "medals, crash or checkpoint")->capture_default_str();
    app.add_option("--checkpoint", checkpoint, "The checkpoint (1-3) of a checkpoint ride")
        ->check(CLI::Range(1, 3))
        ->capture_default_str();
    app.add_option("--fps", game.fps, "Frames per second")->capture_default_str();
    app.add_option("--seed", game.seed, "Random seed")->capture_default_str();
    app.add_option("--width", search.width, "States kept per step")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--step", search.stepFrames, "Frames per planned move")
        ->check(CLI::Range(1, 18000))
        ->capture_default_str();
    app.add_option("--backtracks", search.maxBacktracks, "Steps back before giving up")
        ->check(CLI::Range(0, 100000))
        ->capture_default_str();
    app.add_option("--workers", workers, "Game processes playing at once")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    app.add_flag("--verbose", search.verbose, "Progress on stderr");
    CLI11_PARSE(app, argc, argv);
    // Written this way round so that NaN fails too.
    if (!(game.fps >= 1 && game.fps <= 1000)) {
        std::cerr << "autopilot: --fps must be from 1 to 1000\n";
        return 2;
    }
    if (!retrace.empty())
        return retraceFiles(retrace);
    if (level->count() == 0 || out->count() == 0) {
        std::cerr << "autopilot: --level and --out are needed (or --retrace FILE...)\n";
        return 2;
    }

    Goal goal(Goal::Kind::Medals);
    try {
        goal = Goal(Goal::parse(goalName));
        if (goal.kind() == Goal::Kind::Checkpoint)
            goal = Goal::checkpointRide(checkpoint);
    } catch (const std::exception& e) {
        std::cerr << "autopilot: " << e.what() << "\n";
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    BeamSearch::Outcome outcome;
    try {
        // Outlives the game processes that keep their saves in it.
        const ScratchDataDir scratch("bmx-autopilot");
        game.dataDir = scratch.path();
        std::unique_ptr<GameProcess> process;
        ProcessTree tree(
            [&] {
                process = std::make_unique<GameProcess>(game);
                return process->state();
            },
            [&](const Tactic& tactic, std::vector<KeyPress>* sent) {
                return process->play(tactic, sent);
            },
            workers);
        if (goal.kind() == Goal::Kind::Checkpoint && tree.root().state.checkpoints < checkpoint) {
            std::cerr << "autopilot: level " << game.level << " has no checkpoint " << checkpoint
                      << "\n";
            return 4;
        }
        outcome = BeamSearch(tree, goal, search).run();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    const double planned =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    Replay replay;
    replay.level = game.level;
    replay.fps = game.fps;
    replay.seed = game.seed;
    replay.events = rt::InputScript(std::move(outcome.events));
    if (goal.kind() != Goal::Kind::Medals)
        replay.frames = outcome.state.frame + goal.tailFrames();
    // The replay is checked by playing it back, and its result is kept in it.
    RideFigures figures;
    RideTrace trace;
    const RideResult result = playBack(replay, &figures, &trace);
    replay.expect = result.line();
    replay.trace = trace.samples();
    // A ride that missed its goal is kept aside for a look, never in place of a good one.
    const std::string file = outcome.reached ? output : output + ".missed";
    std::ofstream written(file);
    replay.write(written);
    if (!written) {
        std::cerr << "autopilot: cannot write " << file << "\n";
        return 1;
    }
    std::cout << result.line() << " target=" << result.targetScore << " jumps=" << figures.jumps
              << " grind_frames=" << figures.grindFrames
              << " goal=" << (outcome.reached ? "reached" : "missed")
              << " expansions=" << outcome.expansions << " backtracks=" << outcome.backtracks
              << " planned_in=" << planned << "s\n";
    for (const auto& [token, at] : figures.tokenAt) {
        if (goal.kind() == Goal::Kind::Medals && !figures.taken[token]) {
            std::cout << "missed token at x=" << at.first << " y=" << at.second
                      << " nearest=" << figures.nearest[token] << "\n";
        }
    }
    return outcome.reached ? 0 : 3;
}

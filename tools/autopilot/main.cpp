// autopilot: plans a ride through a level and writes it as a replay, then plays the replay
// back through the game and prints its result line.
#include <CLI/CLI.hpp>

#include <chrono>
#include <fstream>
#include <iostream>

#include "app/replay/ReplayRun.h"
#include "tools/autopilot/Planner.h"

int main(int argc, char** argv) {
    CLI::App app{"autopilot: find a replay for a level"};
    Planner::Settings settings;
    std::string output;
    app.add_option("--level", settings.level, "Level (1-15)")->required()->check(CLI::Range(1, 15));
    app.add_option("--out", output, "Replay file to write")->required();
    app.add_option("--fps", settings.fps, "Frames per second")->capture_default_str();
    app.add_option("--seed", settings.seed, "Random seed")->capture_default_str();
    app.add_option("--step", settings.step, "Frames between decisions")->capture_default_str();
    app.add_option("--horizon", settings.horizon, "Rollout frames")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    const auto started = std::chrono::steady_clock::now();
    Replay replay;
    {
        Planner planner(settings);
        replay = planner.plan();
    }
    // The replay is checked by playing it back, and its result is kept in it.
    const RideResult result = ReplayRun(replay).play();
    replay.expect = result.line();
    replay.frames = 0;
    if (!result.finished)
        replay.frames = result.frames;
    std::ofstream out(output);
    replay.write(out);
    if (!out) {
        std::cerr << "autopilot: cannot write " << output << "\n";
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << result.line() << " target=" << result.targetScore << " planned_in=" << seconds
              << "s\n";
    return 0;
}

// levelcheck: restarts each level at each of its checkpoints, as after a crash past it, and
// checks that the rider survives there standing still (three seconds) and pedalling steadily
// from a standstill (the first second). With --probe it also tries the probe's input patterns
// for that second and counts those that survive.
#include <CLI/CLI.hpp>

#include <iostream>

#include "replay/CheckpointRestart.h"

int main(int argc, char** argv) {
    CLI::App app{"levelcheck: is every checkpoint a fair place to start again?"};
    std::vector<int> levels;
    int frames = 30;
    bool probe = false;
    app.add_option("levels", levels, "Levels to check (default 1-15)")->check(CLI::Range(1, 15));
    app.add_option("--frames", frames,
                   "Frames of riding the rider must survive (standing: three times as many)")
        ->check(CLI::Range(1, 18000))
        ->capture_default_str();
    app.add_flag("--probe", probe, "Also count the probe's input patterns that survive");
    CLI11_PARSE(app, argc, argv);
    if (levels.empty())
        for (int level = 1; level <= 15; ++level)
            levels.push_back(level);

    bool fair = true;
    try {
        const std::vector<RestartInput> patterns =
            probe ? probePatterns(frames) : std::vector<RestartInput>{};
        for (int level : levels) {
            const std::vector<CheckpointPlace> places = checkpointsOf(level);
            for (std::size_t k = 0; k < places.size(); ++k) {
                const int checkpoint = static_cast<int>(k) + 1;
                std::cout << "level " << level << " checkpoint " << checkpoint << " at ("
                          << places[k].x << ", " << -places[k].y << "):";
                const std::pair<RestartInput, int> checks[] = {{noInput(), 3 * frames},
                                                               {steadyPedalling(frames), frames}};
                for (const auto& [input, needed] : checks) {
                    const int survived = framesSurvived(level, checkpoint, input, needed);
                    std::cout << " " << input.name << " ";
                    if (survived == needed) {
                        std::cout << "ok";
                    } else {
                        std::cout << "DIES at frame " << survived + 1;
                        fair = false;
                    }
                    std::cout << ",";
                }
                if (probe) {
                    int survivors = 0;
                    for (const RestartInput& input : patterns)
                        survivors += framesSurvived(level, checkpoint, input, frames) == frames;
                    std::cout << " probe " << survivors << "/" << patterns.size() << " survive";
                }
                std::cout << std::endl;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "levelcheck: " << e.what() << "\n";
        return 2;
    }
    return fair ? 0 : 1;
}

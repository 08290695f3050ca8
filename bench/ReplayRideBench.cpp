// Real rides: the committed medal replays of level 1 and level 15 played whole, each frame timed,
// so that the figures show what a player meets (the slowest frames included) and not only an
// average of one synthetic frame. And the first build of a level in a process that has built
// nothing yet.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "bench/ReplayRide.h"
#include "game/app/LevelStart.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The CPU time of this thread in microseconds. Frames are timed by it, so that on a machine
// busy with other work the time the ride spends waiting for a core does not count as its own.
double threadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Nearest-rank percentile of sorted samples.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0.0;
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * sorted.size()));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

void reportDistribution(benchmark::State& state, const std::string& what,
                        std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    state.counters[what + "_p50_us"] = percentile(samples, 50);
    state.counters[what + "_p90_us"] = percentile(samples, 90);
    state.counters[what + "_p99_us"] = percentile(samples, 99);
    state.counters[what + "_max_us"] = samples.empty() ? 0.0 : samples.back();
    // Frames over 8 ms, per ride: the hitches a player sees at 30 frames a second.
    const auto hitches =
        std::count_if(samples.begin(), samples.end(), [](double us) { return us > 8000.0; });
    state.counters[what + "_over_8ms"] =
        static_cast<double>(hitches) / static_cast<double>(state.iterations());
}

// Plays the level's medal replay through, once per iteration; ticks (input, timers, timelines,
// ENTER_FRAME with the game's update) and, when asked, renders (the whole stage to the
// 800 x 480 frame) are timed frame by frame, in thread CPU time. headless_frames_per_s is the
// rate of ticks alone: frames over the sum of their times. Building the level is not timed. A ride
// that does not end as recorded is an error: the figures would be of another ride.
void rideReplay(benchmark::State& state, bool render) {
    Replay replay;
    try {
        replay = loadMedalReplay(static_cast<int>(state.range(0)));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::vector<double> ticks;
    std::vector<double> renders;
    double tickSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ride = std::make_unique<ReplayRide>(replay);
        // Renderer caches live as long as the renderer, as in the window backend's run.
        auto renderer = render ? std::make_unique<rt::Renderer>() : nullptr;
        state.ResumeTiming();
        for (bool going = true; going;) {
            const double start = threadMicroseconds();
            going = ride->step();
            const double tick = threadMicroseconds() - start;
            ticks.push_back(tick);
            tickSeconds += tick / 1e6;
            if (renderer) {
                const double drawStart = threadMicroseconds();
                renderer->render(ride->stage());
                benchmark::DoNotOptimize(renderer->pixels());
                renders.push_back(threadMicroseconds() - drawStart);
            }
        }
        state.PauseTiming();
        if (const std::string line = ride->resultLine(); line != replay.expect) {
            state.SkipWithError(
                ("the ride ended as '" + line + "', recorded '" + replay.expect + "'").c_str());
        }
        ride.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(ticks.size()) / state.iterations();
    state.counters["headless_frames_per_s"] = tickSeconds > 0 ? ticks.size() / tickSeconds : 0.0;
    if (render) {
        std::vector<double> frames(renders.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] = ticks[i] + renders[i];
        reportDistribution(state, "render", std::move(renders));
        reportDistribution(state, "frame", std::move(frames));
    }
    reportDistribution(state, "tick", std::move(ticks));
}

void BM_ReplayRide(benchmark::State& state) {
    rideReplay(state, false);
}
BENCHMARK(BM_ReplayRide)->Arg(1)->Arg(15)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReplayRideRendered(benchmark::State& state) {
    rideReplay(state, true);
}
BENCHMARK(BM_ReplayRideRendered)->Arg(1)->Arg(15)->Iterations(1)->Unit(benchmark::kMillisecond);

// The level's first build: the play screen opened in a process that has built nothing yet, as
// the player meets it when choosing a level from the menu the game started on. Each measure runs
// in a child forked for it, with a runtime of its own that has loaded no symbol, SVG, level
// document or save yet; the child times the game's start-up (symbol classes, the main menu), then
// the opening of the level's play screen (the figure named the level's first build: what the
// first frame shows is drawn, the level's own art too; the art every level shows may still be
// drawing on worker threads), the main thread's CPU time in it, and the first frame drawn after
// it. What the libraries keep for the whole process (fontconfig's font list, the glib type
// system) is warm in the child when an earlier benchmark of this run used it: run this benchmark
// alone (--benchmark_filter=Cold) for the cold figure.
struct BuildTimes {
    double startupMs = 0.0;
    double levelMs = 0.0;
    double levelMainThreadCpuMs = 0.0;
    double firstRenderMs = 0.0;
};

BuildTimes buildInThisProcess(int level) {
    const ScratchDataDir dataDir("bmx-cold-bench");
    rt::RuntimeOptions options;
    options.dataDir = dataDir.path();
    BuildTimes times;
    const auto start = Clock::now();
    rt::Runtime runtime(options);
    auto stage = std::make_shared<rt::Stage>();
    auto main = startGame(*stage);
    times.startupMs = microsecondsSince(start) / 1000.0;
    const auto levelStart = Clock::now();
    const double levelCpuStart = threadMicroseconds();
    auto screen = openLevel(*main, level);
    times.levelMs = microsecondsSince(levelStart) / 1000.0;
    times.levelMainThreadCpuMs = (threadMicroseconds() - levelCpuStart) / 1000.0;
    rt::Renderer renderer;
    const auto renderStart = Clock::now();
    renderer.render(*stage);
    times.firstRenderMs = microsecondsSince(renderStart) / 1000.0;
    return times;
}

// Runs the build in a forked child; false when the child failed.
bool buildInChild(int level, BuildTimes& times) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        int status = 1;
        try {
            const BuildTimes measured = buildInThisProcess(level);
            status = write(fds[1], &measured, sizeof measured) == sizeof measured ? 0 : 1;
        } catch (...) {
        }
        _exit(status);  // no atexit work of the parent's in the child
    }
    close(fds[1]);
    const bool read = ::read(fds[0], &times, sizeof times) == sizeof times;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ColdLevelBuild(benchmark::State& state) {
    std::vector<double> startups, levels, levelCpus, firstRenders;
    for (auto _ : state) {
        BuildTimes times;
        if (!buildInChild(static_cast<int>(state.range(0)), times)) {
            state.SkipWithError("the level could not be built in a child process");
            return;
        }
        startups.push_back(times.startupMs);
        levels.push_back(times.levelMs);
        levelCpus.push_back(times.levelMainThreadCpuMs);
        firstRenders.push_back(times.firstRenderMs);
    }
    for (auto* samples : {&startups, &levels, &levelCpus, &firstRenders})
        std::sort(samples->begin(), samples->end());
    state.counters["startup_p50_ms"] = percentile(startups, 50);
    state.counters["level_p50_ms"] = percentile(levels, 50);
    state.counters["level_max_ms"] = levels.back();
    state.counters["level_main_thread_cpu_p50_ms"] = percentile(levelCpus, 50);
    state.counters["first_render_p50_ms"] = percentile(firstRenders, 50);
}
BENCHMARK(BM_ColdLevelBuild)->Arg(1)->Arg(15)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

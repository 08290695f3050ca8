// The ride: one physics step, one whole frame of the busiest level as the committed replay plays
// it (the runtime's tick with the game's update; no rendering), the same frame rendered to the
// 800 x 480 frame, and building that level again.
#include <benchmark/benchmark.h>

#include <exception>
#include <filesystem>
#include <memory>

#include "bench/ReplayRide.h"
#include "game/app/GAMESCREEN.h"
#include "game/app/Main.h"
#include "game/ride/biker.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace {

constexpr int LAST_LEVEL = 14;
// The frames of the committed level-15 medal replay: the replayed frame benchmarks time whole
// rides, so that the frames where something is drawn for the first time weigh in the mean as
// often as in play, and not more or less according to where the timing happened to stop.
constexpr int LEVEL15_RIDE_FRAMES = 6077;

// Saves go to a scratch directory, never to the player's own.
rt::RuntimeOptions options() {
    rt::RuntimeOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "bmx-ride-bench";
    return o;
}

struct Ride {
    rt::Runtime runtime{options()};
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<Main> main;

    explicit Ride(int level) {
        registerSymbols();
        main = std::make_shared<Main>();
        main->level = level;
    }
    ~Ride() { main.reset(); }
    std::shared_ptr<GAMESCREEN> build() {
        auto screen = std::make_shared<GAMESCREEN>(main.get());
        stage->addChild(screen);
        return screen;
    }
};

// Rides level 15 with the pedal held for a while, so the bike is mid-level and moving.
void rideIn(GAMESCREEN& screen, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (i % 10 == 0)
            screen.bike()->speed(22);
        screen.update();
    }
}

// Builds level 15, or reports why it cannot be built here.
std::shared_ptr<GAMESCREEN> tryBuild(Ride& ride, benchmark::State& state) {
    try {
        return ride.build();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// Steps the level-15 medal replay one frame per iteration (and draws it when asked), starting
// the ride again, untimed, whenever it ends.
void replayFrames(benchmark::State& state, bool render) {
    Replay replay;
    try {
        replay = loadMedalReplay(LAST_LEVEL + 1);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    auto ride = std::make_unique<ReplayRide>(replay);
    rt::Renderer renderer;
    for (auto _ : state) {
        const bool going = ride->step();
        if (render) {
            renderer.render(ride->stage());
            benchmark::DoNotOptimize(renderer.pixels());
        }
        if (!going) {
            state.PauseTiming();
            ride.reset();
            ride = std::make_unique<ReplayRide>(replay);
            state.ResumeTiming();
        }
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    Ride ride(LAST_LEVEL);
    auto screen = tryBuild(ride, state);
    if (!screen)
        return;
    rideIn(*screen, 60);
    biker& bike = *screen->bike();
    for (auto _ : state) {
        bike.update();
        if (!bike.isAlive() || bike.wheelBack()->x() > 30000)
            bike.reset(screen->spawnX(), -1000);
    }
}
BENCHMARK(BM_PhysicsStep);

// One frame of level 15 as the player meets it: the frame loop's whole tick (input, timers,
// timelines, ENTER_FRAME with the game's update), frame after frame of the committed medal
// replay; the ride starts again, untimed, when it ends. No rendering.
void BM_GameFrameLevel15(benchmark::State& state) {
    replayFrames(state, false);
}
BENCHMARK(BM_GameFrameLevel15)->Iterations(LEVEL15_RIDE_FRAMES)->Unit(benchmark::kMicrosecond);

// The same frames, each also drawn whole by the cairo renderer into the 800 x 480 frame. Driven
// by the replay's input, the rider travels the level (and stops where the replay stops), so the
// scene changes as it does in play.
void BM_RenderedFrameLevel15(benchmark::State& state) {
    replayFrames(state, true);
}
BENCHMARK(BM_RenderedFrameLevel15)->Iterations(LEVEL15_RIDE_FRAMES)->Unit(benchmark::kMicrosecond);

void BM_BuildLevel15(benchmark::State& state) {
    Ride ride(LAST_LEVEL);
    auto first = tryBuild(ride, state);
    if (!first)
        return;
    first->destroy();
    for (auto _ : state) {
        auto screen = ride.build();
        state.PauseTiming();
        screen->destroy();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLevel15)->Unit(benchmark::kMillisecond);

}  // namespace

// The ride: one physics step, one whole simulated frame of the busiest level (physics, 328
// objects, minimap, camera; no rendering), the same frame rendered to the 800 x 480 frame, and
// building that level.
#include <benchmark/benchmark.h>

#include <exception>
#include <filesystem>
#include <memory>

#include "game/app/GAMESCREEN.h"
#include "game/app/Main.h"
#include "game/objects/checkPoint2.h"
#include "game/ride/biker.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace {

constexpr int LAST_LEVEL = 14;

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

// Restarts the ride from the level's first checkpoint and rides in from there, so the camera
// shows the level's busy middle with the rider on the move rather than its start.
void rideInFromCheckpoint(GAMESCREEN& screen) {
    for (const auto& object : screen.objects()) {
        if (const auto* point = dynamic_cast<const checkPoint2*>(object.get());
            point && !point->isFinish()) {
            screen.updateSpawnPoint(point->x(), point->y());
            screen.restart();
            break;
        }
    }
    rideIn(screen, 60);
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

void BM_GameFrameLevel15(benchmark::State& state) {
    Ride ride(LAST_LEVEL);
    auto screen = tryBuild(ride, state);
    if (!screen)
        return;
    rideIn(*screen, 60);
    state.counters["objects"] = static_cast<double>(screen->objects().size());
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 10 == 0)
            screen->bike()->speed(22);
        screen->update();
        if (screen->destroyed()) {
            state.PauseTiming();
            screen = ride.build();
            rideIn(*screen, 60);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_GameFrameLevel15)->Unit(benchmark::kMicrosecond);

// One frame of level 15 in play as the player sees it: one game update, then the whole stage
// drawn by the cairo renderer. Crashes are taken out of the figure: whenever the rider goes down
// the level is built again and ridden in from the checkpoint, untimed.
void BM_RenderedFrameLevel15(benchmark::State& state) {
    Ride ride(LAST_LEVEL);
    auto screen = tryBuild(ride, state);
    if (!screen)
        return;
    rideInFromCheckpoint(*screen);
    rt::Renderer renderer;
    renderer.render(*ride.stage);  // bitmaps and shapes are cached from the first frame on
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 10 == 0)
            screen->bike()->speed(22);
        screen->update();
        renderer.render(*ride.stage);
        benchmark::DoNotOptimize(renderer.pixels());
        if (!screen->riderAlive() || screen->destroyed()) {
            // A fresh level, so fallen riders (they stay until the level ends) do not pile up.
            state.PauseTiming();
            screen->destroy();
            screen = ride.build();
            rideInFromCheckpoint(*screen);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RenderedFrameLevel15)->Unit(benchmark::kMicrosecond);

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

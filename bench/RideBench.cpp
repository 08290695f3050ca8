// The ride: one physics step, one whole simulated frame of the busiest level (physics, 328
// objects, minimap, camera; no rendering) and building that level.
#include <benchmark/benchmark.h>

#include <exception>
#include <filesystem>
#include <memory>

#include "game/app/Main.h"
#include "game/symbols/registerSymbols.h"
#include "game/ride/GAMESCREEN.h"
#include "game/ride/biker.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"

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
        Main::classInitializer();
        main = std::make_shared<Main>();
        main->level = level;
    }
    ~Ride() {
        main.reset();
    }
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

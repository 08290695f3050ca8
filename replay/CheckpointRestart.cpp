/*
 * Runs a level headlessly to list its checkpoints and to measure how long the rider lives after a
 * restart at one of them. withLevel is the shared setup: a scratch data folder, a headless Runtime
 * and Stage at 30 fps, a HeadlessBackend fed the input script and frame count, and the level
 * started on the stage. It hands the backend and play screen to a callback and tears everything
 * down when that returns. Input is built from taps, each a key down on one frame and its key up on
 * the next.
 */
#include "replay/CheckpointRestart.h"

#include <stdexcept>

#include "game/app/GAMESCREEN.h"
#include "game/app/LevelStart.h"
#include "game/objects/checkPoint2.h"
#include "game/ride/RiderKeys.h"
#include "replay/ScratchDataDir.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"

namespace {

constexpr double FPS = 30;

void tap(std::vector<rt::ScriptedInput>& out, std::uint64_t frame, std::uint32_t key) {
    rt::ScriptedInput down;
    down.frame = frame;
    down.kind = rt::ScriptedInput::Kind::KeyDown;
    down.keyCode = key;
    rt::ScriptedInput up = down;
    up.frame = frame + 1;
    up.kind = rt::ScriptedInput::Kind::KeyUp;
    out.push_back(down);
    out.push_back(up);
}

// Checkpoints in the order screen.objects() lists them, without the one that reports isFinish.
std::vector<CheckpointPlace> placesOn(const GAMESCREEN& screen) {
    std::vector<CheckpointPlace> out;
    for (const auto& object : screen.objects())
        if (const auto* c = dynamic_cast<const checkPoint2*>(object.get()); c && !c->isFinish())
            out.push_back({c->x(), c->y()});
    return out;
}

// A headless runtime and stage around one play screen of a level.
template <class Ride>
auto withLevel(int level, const rt::InputScript& events, std::uint64_t frames, Ride ride) {
    // Declared first, so it is destroyed last, after the runtime that uses its path.
    ScratchDataDir dataDir;
    rt::RuntimeOptions options;
    options.headless = true;
    options.fps = FPS;
    options.dataDir = dataDir.path();
    rt::Runtime runtime(options);
    auto stage = std::make_shared<rt::Stage>();
    stage->setFrameRate(FPS);
    rt::HeadlessOptions headless;
    headless.frames = frames;
    headless.input = events;
    rt::HeadlessBackend backend(runtime, *stage, std::move(headless));
    LevelStart start(stage, level);
    // The callback runs while runtime, stage and backend exist; only its returned value outlives
    // them.
    return ride(backend, *start.screen());
}

}  // namespace

std::vector<CheckpointPlace> checkpointsOf(int level) {
    // The callback never runs the backend, so only the built level is read.
    return withLevel(level, {}, 0,
                     [](rt::HeadlessBackend&, GAMESCREEN& screen) { return placesOn(screen); });
}

RestartInput noInput() {
    return {"no input", {}};
}

RestartInput steadyPedalling(int frames) {
    std::vector<rt::ScriptedInput> events;
    // Taps on frames 1, 5, 9 and so on, below frames.
    for (int f = 1; f < frames; f += 4)
        tap(events, f, riderKeys::PEDAL);
    return {"steady pedalling", rt::InputScript(std::move(events))};
}

std::vector<RestartInput> probePatterns(int frames) {
    struct Pedal {
        int every, from;  // every 0: no pedalling
    };
    // 6 pedalling patterns times 27 jump patterns give the 162 probes.
    const Pedal pedals[] = {{0, 1}, {4, 1}, {4, 15}, {8, 1}, {8, 15}, {2, 1}};
    struct Jump {
        int at, every;  // at 0: no jump; every 0: once
    };
    std::vector<Jump> jumps{{0, 0}};
    // Single jumps at frames 1, 4, ..., 49: 17 of them.
    for (int at = 1; at <= 49; at += 3)
        jumps.push_back({at, 0});
    // Jumps every 15 frames, starting at 1, 4, ..., 25: 9 patterns.
    for (int at = 1; at <= 25; at += 3)
        jumps.push_back({at, 15});
    std::vector<RestartInput> out;
    for (const Pedal& p : pedals)
        for (const Jump& j : jumps) {
            std::vector<rt::ScriptedInput> events;
            // Names read like "pedal every 4 from 15, jump every 15 from 7".
            std::string name = p.every == 0 ? "no pedalling"
                                            : "pedal every " + std::to_string(p.every) + " from " +
                                                  std::to_string(p.from);
            if (p.every != 0)
                for (int f = p.from; f < frames; f += p.every)
                    tap(events, f, riderKeys::PEDAL);
            if (j.at == 0) {
                name += ", no jump";
            } else if (j.every == 0) {
                tap(events, j.at, riderKeys::JUMP);
                name += ", jump at " + std::to_string(j.at);
            } else {
                for (int f = j.at; f < frames; f += j.every)
                    tap(events, f, riderKeys::JUMP);
                name += ", jump every " + std::to_string(j.every) + " from " + std::to_string(j.at);
            }
            out.push_back({name, rt::InputScript(std::move(events))});
        }
    return out;
}

int framesSurvived(int level, int checkpoint, const RestartInput& input, int frames) {
    return withLevel(
        level, input.events, static_cast<std::uint64_t>(frames),
        [&](rt::HeadlessBackend& backend, GAMESCREEN& screen) {
            const std::vector<CheckpointPlace> places = placesOn(screen);
            // checkpoint is 1-based; 0 or a number past the count throws out_of_range naming the
            // level.
            if (checkpoint < 1 || checkpoint > static_cast<int>(places.size()))
                throw std::out_of_range("level " + std::to_string(level) + " has no checkpoint " +
                                        std::to_string(checkpoint));
            const CheckpointPlace& place = places[static_cast<std::size_t>(checkpoint) - 1];
            // The spawn point moves before the restart, so the rider comes back at the checkpoint.
            screen.updateSpawnPoint(place.x, place.y);
            screen.restart();
            // Stays at frames unless the rider is seen dead; then it becomes the frame before.
            // Example: dead after frame 40 gives 39, and the stop test ends the run.
            int survived = frames;
            backend.setAfterFrame([&](std::uint64_t frame) {
                // Only the first death counts: once lowered, survived no longer equals frames.
                if (survived == frames && !screen.riderAlive())
                    survived = static_cast<int>(frame) - 1;
            });
            backend.setStopWhen([&](std::uint64_t) { return survived != frames; });
            backend.run();
            return survived;
        });
}

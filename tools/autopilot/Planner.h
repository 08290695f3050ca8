#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/replay/Replay.h"
#include "runtime/backend/headless/InputScript.h"

class GAMESCREEN;
class LevelStart;
namespace rt {
class FrameLoop;
class Runtime;
class Stage;
}  // namespace rt

// Plans a ride through one level with the keys a player has: pedal releases (32 up sets the
// speed), jump presses (38 down, released after a frame) and waiting. It rides the real game in
// this process and, at every decision point, tries each next move in a forked copy of the
// process followed by a few default rollouts, keeping the move whose best rollout scores
// highest: alive first, then progress, score and tokens. It only reads the game's state.
class Planner {
  public:
    struct Settings {
        int level = 1;
        double fps = 30.0;
        std::uint32_t seed = 1;
        int step = 10;      // frames between decisions
        int horizon = 100;  // rollout frames after a move
        std::uint64_t maxFrames = 12000;
    };

    explicit Planner(Settings settings);
    ~Planner();

    // Rides the level to its end (or the frame limit) and returns the inputs used.
    Replay plan();

  private:
    struct Move {
        bool pedal = false;
        bool jump = false;
        int jumpDelay = 0;  // frames after the decision point
    };
    using Rollout = std::vector<std::uint8_t>;  // per frame: 1 pedal, 2 jump

    void apply(const Move& move, std::uint64_t frame, std::vector<rt::ScriptedInput>* log);
    void stepFrame(std::vector<rt::ScriptedInput>* log);
    void pressKey(std::uint32_t code, bool down, std::vector<rt::ScriptedInput>* log);
    double value() const;
    double evaluate(const Move& move, const Rollout& rollout);

    Settings settings_;
    std::unique_ptr<rt::Runtime> runtime_;
    std::shared_ptr<rt::Stage> stage_;
    std::unique_ptr<LevelStart> start_;
    std::unique_ptr<rt::FrameLoop> loop_;
    std::uint64_t frame_ = 0;  // frames stepped so far
    int crashes_ = 0;
    bool wasAlive_ = true;
    // Key events due at the start of later frames: (frame, code, down).
    struct Pending {
        std::uint64_t frame;
        std::uint32_t code;
        bool down;
    };
    std::vector<Pending> pending_;
};

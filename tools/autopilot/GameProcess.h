#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "tools/autopilot/RideState.h"
#include "tools/autopilot/Tactic.h"

class LevelStart;
class collectable;
namespace rt {
class FrameLoop;
class Runtime;
class Stage;
}  // namespace rt

// One level played in this process, frame by frame, with key events delivered at the start of
// their frames as the headless backend delivers a replay's. The planner only reads its state.
class GameProcess {
  public:
    static constexpr double TOKEN_REACH = 400;   // stage pixels
    static constexpr double TOKEN_BEHIND = 600;  // level pixels: a token this far back is lost

    struct Settings {
        int level = 1;
        double fps = 30.0;
        std::uint32_t seed = 1;
        std::filesystem::path dataDir;
    };

    explicit GameProcess(Settings settings);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Plays the tactic's frames (fewer when the play screen closes), adds the keys it sent to
    // `sent` and tells where it led.
    RideState play(const Tactic& tactic, std::vector<KeyPress>* sent);
    RideState state() const;

  private:
    void send(std::uint32_t code, bool down, std::vector<KeyPress>* sent);
    void stepFrame();
    void measureTokens();

    Settings settings_;
    std::unique_ptr<rt::Runtime> runtime_;
    std::shared_ptr<rt::Stage> stage_;
    std::unique_ptr<LevelStart> start_;
    std::unique_ptr<rt::FrameLoop> loop_;
    std::uint64_t frame_ = 0;
    int crashes_ = 0;
    bool wasAlive_ = true;
    std::uint64_t respawnFrame_ = 0;
    double respawnX_ = std::numeric_limits<double>::quiet_NaN();
    bool jumpKeyDown_ = false;
    double startX_ = 0;
    double finishX_ = 0;
    int checkpoints_ = 0;
    double checkpointX_[RideState::MAX_CHECKPOINTS] = {};
    std::vector<const collectable*> tokens_;
    std::vector<double> nearest_;  // per token: the smallest gap yet to the bike, stage pixels
};

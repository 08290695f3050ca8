#pragma once

#include <optional>
#include <string>

#include "tools/autopilot/RideState.h"

// What a planned ride is for, as a value of the states it passes through: higher is better, no
// value for a state that can no longer lead to the goal, and the state that reaches it.
class Goal {
  public:
    enum class Kind {
        Medals,      // finish with no crash, the target score and every token
        Crash,       // ride into a hazard
        Checkpoint,  // pass a checkpoint, crash after it, come back there and finish
    };

    explicit Goal(Kind kind) : kind_(kind) {}
    // A checkpoint ride about the given checkpoint of the level (1-based).
    static Goal checkpointRide(int checkpoint);
    static Kind parse(const std::string& name);

    Kind kind() const { return kind_; }
    std::optional<double> value(const RideState& s) const;
    bool reached(const RideState& s) const;
    // Frames the replay runs past the state that reached the goal (0: until the screen closes).
    std::uint64_t tailFrames() const;

  private:
    std::optional<double> medals(const RideState& s) const;
    std::optional<double> crash(const RideState& s) const;
    std::optional<double> checkpoint(const RideState& s) const;

    Kind kind_;
    int checkpoint_ = 1;
};

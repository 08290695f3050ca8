#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/backend/headless/InputScript.h"

// Rides that begin where a rider comes back after a crash past a checkpoint: the level is
// built as for play, its spawn point moved to the checkpoint and the ride restarted there, as
// the play screen does after the crash countdown. Used by the level check and its tests.

struct CheckpointPlace {
    double x = 0, y = 0;  // gameArea space (y downwards)
};

// The checkpoints of a level (1-15), finish aside, in document order.
std::vector<CheckpointPlace> checkpointsOf(int level);

// Keys held or tapped from the restart on: a name for reports and the timed events (frame 1 is
// the first frame after the restart).
struct RestartInput {
    std::string name;
    rt::InputScript events;
};

// No key at all.
RestartInput noInput();
// A pedal stroke (32 pressed, then released: the release sets the speed) every fourth frame,
// as a player tapping the key to keep near full speed.
RestartInput steadyPedalling(int frames);
// The probe: 162 patterns of pedalling (none, strokes every 2, 4 or 8 frames, sooner or later)
// and jumping (none, one jump at some frame, or a jump every 15 frames).
std::vector<RestartInput> probePatterns(int frames);

// Frames the rider stays alive after a restart at the checkpoint (1-based) of the level with the
// given input, at most `frames` (all of them: it survived).
int framesSurvived(int level, int checkpoint, const RestartInput& input, int frames);

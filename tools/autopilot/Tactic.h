#pragma once

#include <cstdint>
#include <vector>

// How the rider plays a stretch of frames, deciding every frame from what it sees: pedal
// (press and release 32, the release sets the speed) when on the ground below a speed, and jump
// (press 38, release it the next frame: a jump counts only after the key was released) as soon
// as the wheels are on the ground or a rail, from a given frame of the stretch on.
struct Tactic {
    static constexpr double NEVER = -1;    // pedalBelow: never pedal
    static constexpr double ALWAYS = 1e9;  // pedalBelow: pedal on every frame on the ground
    static constexpr int NO_JUMP = -1;

    int frames = 30;
    double pedalBelow = NEVER;  // pixels per frame
    int jumpFrom = NO_JUMP;     // first frame of the stretch (0-based) a jump may start

    // The tactics tried from every state: a few speeds, jumping or not, sooner or later.
    static std::vector<Tactic> candidates(int frames);
};

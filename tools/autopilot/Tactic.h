#pragma once

#include <cstdint>
#include <vector>

// How the rider plays a stretch of frames, deciding every frame from what it sees: pedal
// (press and release 32, the release sets the speed) when on the ground below a speed, and jump
// (press 38, release it the next frame: a jump counts only after the key was released) as soon
// as the wheels are on the ground or a rail, from a given frame of the stretch on.
struct Tactic {
    static constexpr double NEVER = -1;  // pedalBelow: never pedal
    // pedalBelow: keep up near full speed (a stroke sets 22; the ground brakes 5% a frame, so
    // this strokes every fourth frame or so, as a player tapping the key would).
    static constexpr double FAST = 18;
    static constexpr int NO_JUMP = -1;

    int frames = 30;
    double pedalBelow = NEVER;  // pixels per frame
    int jumpFrom = NO_JUMP;     // first frame of the stretch (0-based) a jump may start

    static constexpr int VARIANTS = 3;
    // The tactics tried from a state: a few speeds, jumping or not, sooner or later. Variant 0
    // is tried first; the others time the keys differently, for when every move of variant 0
    // has led nowhere.
    static std::vector<Tactic> candidates(int frames, int variant = 0);
    // Finer timings, tried near a token: it may take a jump on the right frame.
    static std::vector<Tactic> precise(int frames);
};

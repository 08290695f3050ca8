/*
 * Builds the lists of tactics a search tries from one state; within a list every tactic spans the
 * same `frames`, and only the pedal threshold and the first jump frame differ.
 */
#include "tools/autopilot/Tactic.h"

// Each variant gives 8 tactics. Variant 0 gives three pedal thresholds, each jumping at once or
// from half the stretch (frames 30: 0 or 15), plus two that never jump. Any variant above 1 jumps
// at the fixed frames 1, 3, 7 or 10.
std::vector<Tactic> Tactic::candidates(int frames, int variant) {
    const int half = frames / 2, quarter = frames / 4;
    std::vector<Tactic> out;
    switch (variant) {
        case 0:
            for (double pedal : {NEVER, 10.0, FAST}) {
                out.push_back({frames, pedal, 0});
                out.push_back({frames, pedal, half});
            }
            out.push_back({frames, NEVER, NO_JUMP});
            out.push_back({frames, FAST, NO_JUMP});
            break;
        case 1:
            for (double pedal : {5.0, 16.0}) {
                out.push_back({frames, pedal, quarter});
                out.push_back({frames, pedal, half + quarter});
            }
            out.push_back({frames, NEVER, 2});
            out.push_back({frames, FAST, 2});
            out.push_back({frames, 10.0, NO_JUMP});
            out.push_back({frames, 3.0, NO_JUMP});
            break;
        default:
            for (double pedal : {NEVER, FAST}) {
                for (int jump : {1, 3, 7, 10})
                    out.push_back({frames, pedal, jump});
            }
            break;
    }
    return out;
}

std::vector<Tactic> Tactic::precise(int frames) {
    std::vector<Tactic> out;
    for (double pedal : {NEVER, 10.0, FAST}) {
        for (int k = 0; k < 6; ++k)
            out.push_back({frames, pedal, k * (frames - 2) / 6});
        out.push_back({frames, pedal, NO_JUMP});
    }
    return out;
}

#include "tools/autopilot/Tactic.h"

std::vector<Tactic> Tactic::candidates(int frames) {
    const int half = frames / 2;
    std::vector<Tactic> out;
    for (double pedal : {NEVER, 10.0, ALWAYS}) {
        out.push_back({frames, pedal, 0});
        out.push_back({frames, pedal, half});
    }
    out.push_back({frames, NEVER, NO_JUMP});
    out.push_back({frames, ALWAYS, NO_JUMP});
    return out;
}

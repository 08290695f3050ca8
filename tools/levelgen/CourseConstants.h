#pragma once
// Lengths and helpers shared by the course builder's source files.

#include <string>

#include "tools/levelgen/LevelTable.h"

namespace levelgen::course {

constexpr int kStrip = 368;     // width of a ground8 strip
constexpr int kRailAbove = 89;  // rail line above the ground at its end posts
constexpr int kRailArt = 23;    // tile top 9 below the line (a grinding wheel centre sits on it)
constexpr int kMinRun = 280;    // shortest flat run: one strip, a landing or a run-up
constexpr int kTokenAfterStart = 100;    // tokens lie at least this far after the start
constexpr int kLanding = 280;            // kept clear of hazards after a gap
constexpr int kRunUp = 260;              // kept clear of hazards before a gap
constexpr int kHazardRun = 640;          // a flat stretch with one hazard in its middle
constexpr int kMinCheckpointGap = 2000;  // between two checkpoints
constexpr int kLead = 850;               // from the left end of the ground to the first run-up
constexpr double kPi = 3.14159265358979323846;

// Prefix of the builder's error messages.
inline std::string at(const LevelSpec& spec) {
    return std::string("level ").append(std::to_string(spec.level)).append(": ");
}

}  // namespace levelgen::course

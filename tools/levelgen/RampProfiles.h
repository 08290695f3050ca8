#pragma once
// Top-edge profiles of the ground and ramp symbols, read from assets/profiles/ramps.json, the file
// the art is drawn from as well.

#include <map>
#include <string>
#include <vector>

#include "tools/levelgen/Pt.h"

namespace levelgen {

struct RampProfile {
    int width = 0;
    int height = 0;
    std::vector<Pt> top;  // symbol pixels, y downwards from the top-left corner
    int rise() const { return top.front().y - top.back().y; }
};

using RampProfiles = std::map<std::string, RampProfile>;

RampProfiles loadRampProfiles(const std::string& path);

}  // namespace levelgen

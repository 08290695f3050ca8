#pragma once
// Splits the catalogue totals over the fifteen levels so that every level gets exactly its number
// of scenery objects (and of dangers with art), every name appears only in its levels, and the
// totals over all levels come out exact.

#include <map>
#include <string>
#include <vector>

#include "tools/levelgen/LevelTable.h"

namespace levelgen {

struct LevelQuota {
    std::map<std::string, int> scenery;      // sprite -> count
    std::map<std::string, int> mirrored;     // sprite -> how many of them mirrored
    std::map<std::string, int> dangerSkins;  // danger type with art -> count
    int railsWithEnds = 0;                   // rails that get end posts
};

// Index 0 is level 1.
std::vector<LevelQuota> allocateQuotas();

// Splits total over weights by largest remainder (ties to the lower index), never below mins.
std::vector<int> splitByWeight(int total, const std::vector<double>& weights,
                               const std::vector<int>& mins);

}  // namespace levelgen

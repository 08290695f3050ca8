#pragma once
// A small picture of a whole level: ground, rails, scenery rectangles and level objects.

#include <string>

#include "tools/levelgen/LevelDoc.h"
#include "tools/levelgen/RampProfiles.h"

namespace levelgen {

void drawOverview(const LevelDoc& doc, const RampProfiles& profiles, const std::string& pngPath);

}  // namespace levelgen

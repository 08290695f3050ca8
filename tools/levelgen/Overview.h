#pragma once
// A small picture of a whole level: ground, rails, scenery rectangles and level objects.

#include <string>

#include "tools/levelgen/Pt.h"
#include "tools/levelgen/RampProfiles.h"

namespace levelgen {

void drawOverview(const LevelDocument& doc, const RampProfiles& profiles,
                  const std::string& pngPath);

}  // namespace levelgen

#include "tools/levelgen/Overview.h"

namespace levelgen {

void drawOverview(const LevelDoc&, const RampProfiles&, const std::string&) {}

}  // namespace levelgen

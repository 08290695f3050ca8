#pragma once

#include <string>
#include <vector>

struct LevelDocument;

namespace levelArt {

// The symbols every level can show: its screens, the rider and all its tricks, and what a
// crash or the end shows. Their art is the same whichever level is chosen, so it starts
// being drawn when the game starts, while the menus show.
const std::vector<std::string>& shared();
// The symbols of the level's own dangers, cars, checkpoints and objects.
std::vector<std::string> own(const LevelDocument& level);

}  // namespace levelArt

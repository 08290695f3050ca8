#pragma once
// Whether a checkpoint is a fair place to start again after a crash: the rider comes back there
// standing still, so it needs level ground under it and a calm first second of riding ahead.
// Document space: y grows upwards.

#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/Pt.h"

namespace levelgen {

namespace restart {
constexpr int kLevelAround = 60;  // ground level with the spot this far either side
constexpr int kReach = 650;       // about a second of steady pedalling from a standstill
constexpr int kBehind = 80;       // a hazard this close behind may still reach over the spot
constexpr int kPadsAhead = 300;   // arrow pads and speed zones throw or brake a fresh start
}  // namespace restart

// The highest ground surface over x (vertical edges aside), or none where no ground lies.
std::optional<int> groundHeightAt(const std::vector<Pt>& ground, int x);

// The ground the rider rides on: the filled grounds of a document, joined in order.
std::vector<Pt> mainGround(const LevelDocument& doc);

// Why a restart at the spot is unfair ("crash spot 12 px ahead"), empty when it is fair. The
// ground is the rider's ground (mainGround) and the document gives the hazards, cars, pads and
// zones.
std::string unfairRestart(const LevelDocument& doc, const std::vector<Pt>& ground, Pt spot);

// Throws for the first checkpoint of the document that is not a fair restart, naming it
// ("checkpoint 2 at (10026, 1044): ...").
void checkRestarts(const LevelDocument& doc);

}  // namespace levelgen

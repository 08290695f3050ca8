#pragma once
// The per-level figures every document must meet, the tuning knobs of the course builder
// (one row per level), and the catalogue totals that the fifteen documents share.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

constexpr int kLevelCount = 15;

struct LevelSpec {
    int level;  // 1-based
    // Fixed figures.
    int startX, startY, finishX, finishY;
    int checkpoints;
    int grounds, filledGrounds, groundVertices, largestGroundX;
    int rails, railVertices;
    int birds, clowns, rollers;
    int emptyCrash, artDangers;
    int stars, tokens, arrows, speeds, slowSpeeds;
    int objects;
    // Tuning.
    uint64_t seed;
    int pitMin, pitMax;  // width of a plain gap, pixels
    int railMax;         // longest rail, pixels (short levels overlap their rail tiles)
};

const std::array<LevelSpec, kLevelCount>& levelTable();

// Which levels (1-based) may hold a name, as a bit set: bit n is level n.
using LevelSet = uint32_t;
LevelSet levels(std::initializer_list<std::pair<int, int>> ranges);

struct SpriteTotal {
    std::string sprite;
    int total;
    int mirrored;  // how many carry scaleX -1
    LevelSet where;
};

// Scenery sprites over all documents.
const std::vector<SpriteTotal>& sceneryTotals();
// Skins of the dangers that carry art.
const std::vector<SpriteTotal>& dangerSkinTotals();

}  // namespace levelgen

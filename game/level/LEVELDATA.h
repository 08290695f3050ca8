#pragma once

#include <vector>

#include "game/level/LevelDocument.h"

// The static holder of the fifteen level documents. They are parsed once, on first use, in level
// order; DATA()[i] is the document of level i + 1 (Main.level is such an index).
class LEVELDATA {
  public:
    static constexpr int COUNT = 15;

    static const std::vector<LevelDocument>& DATA();

    LEVELDATA() = delete;
};

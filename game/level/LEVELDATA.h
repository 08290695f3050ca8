#pragma once

#include <vector>

#include "game/level/LevelDocument.h"

// The static holder of the fifteen level documents. Each is parsed on its first use, so a level
// opened costs the parsing of its own document only; document(i) is that of level i + 1
// (Main.level is such an index).
class LEVELDATA {
  public:
    static constexpr int COUNT = 15;

    // The document of level index + 1. Errors: an index outside 0-14 throws std::out_of_range.
    static const LevelDocument& document(int index);
    // All fifteen, in level order (parses those not parsed yet).
    static const std::vector<LevelDocument>& DATA();

    LEVELDATA() = delete;
};

#pragma once

#include "game/level/LevelDocument.h"

namespace levelgen {

// A point of the course in document space: whole pixels, y growing upwards, as the documents'
// ground and rail vertices are.
using Pt = LevelDocument::Point;

}  // namespace levelgen

#pragma once

#include <vector>

#include "runtime/geom/Point.h"

// One ground polygon of a level, in gameArea space (y down): the rider's collision geometry.
// minX and maxX are the extremes over all vertices; vertices keep the document order, so a
// ground that steps back in x keeps its overhang.
struct groundEntry {
    bool filled = false;
    double minX = 0.0;
    double maxX = 0.0;
    std::vector<rt::Point> points;
};

// A rail is its vertex list, running left to right in gameArea space.
using railLine = std::vector<rt::Point>;

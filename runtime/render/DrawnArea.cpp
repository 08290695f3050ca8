/*
 * Tracks drawn parts of the frame as one flag per 16-pixel cell, stored row by row. mark() sets
 * the cells a box covers, grown by the spill margin; untouched() tests the cells a box covers,
 * with no margin; clear() resets every cell.
 */
#include "runtime/render/DrawnArea.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// Pixels around a box that antialiased edges may touch.
constexpr double spill = 2.0;

}  // namespace

// Counts round up so a partial cell at the right or bottom is included: a 100-pixel-wide frame
// gets (100 + 15) / 16 = 7 columns.
DrawnArea::DrawnArea(int frameWidth, int frameHeight)
    : columns_((frameWidth + cellSize - 1) / cellSize),
      rows_((frameHeight + cellSize - 1) / cellSize),
      drawn_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

void DrawnArea::clear() {
    std::fill(drawn_.begin(), drawn_.end(), 0);
}

DrawnArea::Cells DrawnArea::cellsOf(const Rectangle& box, double margin) const {
    // The cells holding pixels [left, right) x [top, bottom), clamped before made ints.
    auto first = [](double v, int count) {
        // Clamping to [0, count] keeps indexes on the grid, and a box wholly off the frame gets
        // equal ends and so no cells. For example, x 20 with width 10 and spill 2 covers columns
        // floor(18/16) = 1 up to ceil(32/16) = 2.
        return static_cast<int>(std::clamp(std::floor(v / cellSize), 0.0, double(count)));
    };
    auto end = [](double v, int count) {
        return static_cast<int>(std::clamp(std::ceil(v / cellSize), 0.0, double(count)));
    };
    return {first(box.x - margin, columns_), first(box.y - margin, rows_),
            end(box.right() + margin, columns_), end(box.bottom() + margin, rows_)};
}

void DrawnArea::mark(const Rectangle& box) {
    const Cells c = cellsOf(box, spill);
    for (int row = c.top; row < c.bottom; ++row) {
        std::fill(drawn_.begin() + row * columns_ + c.left,
                  drawn_.begin() + row * columns_ + c.right, 1);
    }
}

bool DrawnArea::untouched(const Rectangle& box) const {
    const Cells c = cellsOf(box, 0.0);
    for (int row = c.top; row < c.bottom; ++row) {
        for (int column = c.left; column < c.right; ++column) {
            if (drawn_[row * columns_ + column])
                return false;
        }
    }
    return true;
}

}  // namespace rt

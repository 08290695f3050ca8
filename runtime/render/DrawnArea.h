#pragma once

#include <vector>

#include "runtime/geom/Rectangle.h"

namespace rt {

// Which parts of the frame something has been drawn on since the frame began, in cells of
// 16 x 16 pixels: a part nothing was drawn on still shows what the frame began with.
class DrawnArea {
  public:
    DrawnArea(int frameWidth, int frameHeight);

    void clear();
    static constexpr int cellSize = 16;

    // Something was drawn within the box (frame pixels; antialiasing spills a pixel or two).
    void mark(const Rectangle& box);
    // Whether nothing has been drawn on the box's pixels yet.
    bool untouched(const Rectangle& box) const;

  private:
    struct Cells {
        int left, top, right, bottom;  // [left, right) x [top, bottom), empty when off the frame
    };
    Cells cellsOf(const Rectangle& box, double margin) const;

    int columns_;
    int rows_;
    std::vector<char> drawn_;
};

}  // namespace rt

#pragma once

namespace ext::native {

struct PointSize {
    int width = 0;   // long side
    int height = 0;  // short side
    bool operator==(const PointSize&) const = default;
};

// The screen in points for a screen of `longSide` x `shortSide` pixels: the known phone and pad
// screens by their pixel sizes, anything else unchanged.
PointSize pointSizeFor(int longSide, int shortSide);

}  // namespace ext::native

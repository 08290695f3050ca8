#pragma once

#include <optional>

namespace rt {

struct PixelSize {
    int width;
    int height;

    bool operator==(const PixelSize&) const = default;
};

// The largest of a few scales (2, 1.5, 1, 0.75, 0.5) at which a frame of this size fits the
// desktop with a margin (0.5 when none does); 1 when the desktop is not known.
double desktopFit(PixelSize frame, std::optional<PixelSize> desktop);

// The frame scaled, rounded to whole pixels.
PixelSize scaled(PixelSize frame, double scale);

}  // namespace rt

#pragma once

namespace rt {

// How a Bitmap's position is snapped to whole pixels when drawn.
struct PixelSnapping {
    static constexpr const char* NEVER = "never";
    static constexpr const char* ALWAYS = "always";
    // Snapped when the bitmap is drawn unrotated at a scale of 1 (within a small tolerance).
    static constexpr const char* AUTO = "auto";
};

}  // namespace rt

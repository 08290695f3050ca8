#pragma once

namespace rt {

// How the stage is fitted to the window.
struct StageScaleMode {
    // Stretched to fill the window in both directions, aspect ratio not kept.
    static constexpr const char* EXACT_FIT = "exactFit";
    // Scaled to cover the window, aspect kept, the overflow cropped.
    static constexpr const char* NO_BORDER = "noBorder";
    // Drawn at scale 1.
    static constexpr const char* NO_SCALE = "noScale";
    // Scaled to fit inside the window, aspect kept, borders around.
    static constexpr const char* SHOW_ALL = "showAll";
};

}  // namespace rt

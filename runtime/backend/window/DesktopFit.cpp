#include "runtime/backend/window/DesktopFit.h"

#include <cmath>

namespace rt {

double desktopFit(PixelSize frame, std::optional<PixelSize> desktop) {
    if (!desktop)
        return 1.0;
    // A tenth of the desktop is left for the title bar and panels.
    const double roomW = desktop->width * 0.9;
    const double roomH = desktop->height * 0.9;
    for (double scale : {2.0, 1.5, 1.0, 0.75}) {
        if (frame.width * scale <= roomW && frame.height * scale <= roomH)
            return scale;
    }
    return 0.5;
}

PixelSize scaled(PixelSize frame, double scale) {
    return {static_cast<int>(std::lround(frame.width * scale)),
            static_cast<int>(std::lround(frame.height * scale))};
}

}  // namespace rt

/*
 * Checks desktopFit, which picks the largest scale for a device frame that leaves at least a tenth
 * of the desktop free in both width and height, and scaled, which multiplies a size by a scale.
 */
#include "runtime/backend/window/DesktopFit.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace rt {
// Sizes in failure messages.
void PrintTo(const PixelSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}
}  // namespace rt

namespace {

TEST(DesktopFit, PicksTheLargestScaleThatLeavesATenthOfTheDesktop) {
    struct Case {
        rt::PixelSize frame;
        std::optional<rt::PixelSize> desktop;
        double scale;
    };
    // For the pad, 1.0 needs 1024 / 0.9 = 1137.8 pixels of width, so a 1024 by 768 desktop drops
    // to 0.75. A 640 by 480 desktop needs 0.5, since 0.75 would need 853 pixels of width.
    const Case cases[] = {
        // A 480 x 320 phone at 2 needs 960 / 0.9 = 1066.7 by 640 / 0.9 = 711.1 pixels of desktop.
        {{480, 320}, rt::PixelSize{1280, 1024}, 2.0},
        {{480, 320}, rt::PixelSize{1067, 1024}, 2.0},
        {{480, 320}, rt::PixelSize{1066, 1024}, 1.5},
        {{480, 320}, rt::PixelSize{1024, 768}, 1.5},
        {{480, 320}, rt::PixelSize{1920, 712}, 2.0},
        {{480, 320}, rt::PixelSize{1920, 711}, 1.5},
        // A 1024 x 768 pad.
        {{1024, 768}, rt::PixelSize{1280, 1024}, 1.0},
        {{1024, 768}, rt::PixelSize{1024, 768}, 0.75},
        {{1024, 768}, rt::PixelSize{640, 480}, 0.5},
        // No desktop to ask: the frame's own size.
        {{480, 320}, std::nullopt, 1.0},
    };
    for (const auto& c : cases) {
        // A missing desktop is shown as 0x0 in the trace.
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height << " on "
                                        << (c.desktop ? c.desktop->width : 0) << "x"
                                        << (c.desktop ? c.desktop->height : 0));
        EXPECT_EQ(rt::desktopFit(c.frame, c.desktop), c.scale);
    }
    EXPECT_EQ(rt::scaled({480, 320}, 1.5), (rt::PixelSize{720, 480}));
    EXPECT_EQ(rt::scaled({568, 320}, 0.75), (rt::PixelSize{426, 240}));
}

}  // namespace

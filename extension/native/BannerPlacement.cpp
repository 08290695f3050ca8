/*
 * Maps the six anchor names to indices and turns an anchor into the top-left origin of a view on
 * the screen size held in the native state; the banner size follows the running device's idiom.
 */
#include "extension/native/BannerPlacement.h"

#include <array>

#include "device/core/Device.h"
#include "extension/native/NativeState.h"

namespace ext::native {

namespace {

constexpr std::array<std::string_view, 6> ANCHOR_NAMES = {
    "LeftOfTop", "CenterOfTop", "RightOfTop", "LeftOfBottom", "CenterOfBottom", "RightOfBottom"};

}  // namespace

// Linear scan of the six names in order: the index found is the anchor, and the match is exact and
// case-sensitive.
std::optional<int> anchorNamed(std::string_view word) {
    for (std::size_t i = 0; i < ANCHOR_NAMES.size(); ++i) {
        if (word == ANCHOR_NAMES[i])
            return static_cast<int>(i);
    }
    return std::nullopt;
}

bool runningOnPad() {
    return dev::Device::running() && dev::Device::current().profile().idiom == dev::Idiom::Pad;
}

dev::Size bannerSize() {
    return runningOnPad() ? dev::Size{728, 90} : dev::Size{320, 50};
}

// Centred and right-hand anchors sit one point left of exact: W 480, w 320 gives x 79 centred and
// 159 right, and H 320, h 50 gives y 270.
std::optional<dev::Point> anchorOrigin(const NativeState& state, int anchor, int w, int h) {
    const int W = state.screen.DeviceWidth;
    const int H = state.screen.DeviceHeight;
    switch (anchor) {
        case 0:
            return dev::Point{0, 0};
        case 1:
            return dev::Point{double((W - w) / 2 - 1), 0};
        case 2:
            return dev::Point{double(W - w - 1), 0};
        case 3:
            return dev::Point{0, double(H - h)};
        case 4:
            return dev::Point{double((W - w) / 2 - 1), double(H - h)};
        case 5:
            return dev::Point{double(W - w - 1), double(H - h)};
        default:
            return std::nullopt;
    }
}

}  // namespace ext::native

#pragma once

#include <optional>
#include <string_view>

#include "device/ui/Geometry.h"

namespace ext::native {

struct NativeState;

// Where the banners and the house ad go: the six anchors by name and the banner size of the
// device's idiom, shared by the ad networks' banners and the house ad.

// The anchor a word names, 0 LeftOfTop, 1 CenterOfTop, 2 RightOfTop, 3 LeftOfBottom,
// 4 CenterOfBottom, 5 RightOfBottom; nothing for any other word.
std::optional<int> anchorNamed(std::string_view word);

// Main thread: whether the running device is a pad.
bool runningOnPad();
// Main thread: a pad's banners are 728 x 90 points, a phone's 320 x 50.
dev::Size bannerSize();

// The origin of a w x h view at an anchor on the state's screen of DeviceWidth x DeviceHeight
// points; nothing for an anchor outside 0 to 5. Whole numbers, the halving truncated.
std::optional<dev::Point> anchorOrigin(const NativeState& state, int anchor, int w, int h);

}  // namespace ext::native

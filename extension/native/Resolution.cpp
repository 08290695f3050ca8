#include "extension/native/Resolution.h"

#include <algorithm>
#include <string>

#include "device/core/DeviceLog.h"
#include "extension/native/NativeFunctions.h"
#include "extension/native/NativeState.h"

namespace ext::native {

PointSize pointSizeFor(int longSide, int shortSide) {
    // Tested in this order; the 1334 screen is given one point less on each side.
    if (longSide == 1334)
        return {666, 374};
    if (longSide == 2208)
        return {736, 414};
    if (longSide == 2048)
        return {1024, 768};
    if (longSide == 1472 && shortSide == 828)
        return {736, 414};
    if (longSide == 1920 && shortSide == 1080)
        return {736, 414};
    if (longSide == 960)
        return {480, 320};
    if (longSide == 1136)
        return {568, 320};
    return {longSide, shortSide};
}

// (width, height) in pixels, in either orientation.
FREObject setResolution(FREContext, void* functionData, uint32_t argc, FREObject argv[]) {
    if (argc != 2)
        return nullptr;
    NativeState& state = NativeState::of(functionData);
    int32_t width = 0, height = 0;
    // A value read stays stored even when the next one cannot be read.
    if (FREGetObjectAsInt32(argv[0], &width) != FRE_OK)
        return nullptr;
    state.screen.screenResolutionX = width;
    if (FREGetObjectAsInt32(argv[1], &height) != FRE_OK)
        return nullptr;
    const int shortSide = std::min(width, height);
    const int longSide = std::max(width, height);
    state.screen.screenResolutionX = shortSide;
    state.screen.screenResolutionY = longSide;
    const PointSize points = pointSizeFor(longSide, shortSide);
    state.screen.DeviceWidth = points.width;
    state.screen.DeviceHeight = points.height;
    dev::log("screenResolutionX:" + std::to_string(shortSide) +
             ", screenResolutionY:" + std::to_string(longSide));
    dev::log("DeviceWidth:" + std::to_string(points.width) +
             ", DeviceHeight:" + std::to_string(points.height));
    return nullptr;
}

}  // namespace ext::native

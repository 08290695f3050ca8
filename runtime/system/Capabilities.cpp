/*
 * Reports machine facts to the program: the CPU family, the screen size and the operating system
 * name. Each call consults the current runtime when one exists, so the answers follow its device
 * option and screen overlay.
 */
#include "runtime/system/Capabilities.h"

#include "runtime/backend/ScreenOverlay.h"
#include "runtime/core/Runtime.h"

namespace rt {

namespace {
// Without a device screen the program's screen is the stage.
constexpr double kStageWidth = 800;
constexpr double kStageHeight = 480;

const ScreenOverlay* deviceScreen() {
    return Runtime::exists() ? Runtime::current().screenOverlay() : nullptr;
}
}  // namespace

std::string Capabilities::cpuArchitecture() {
    // A simulated device reports ARM whatever the host's processor is.
    if (Runtime::exists() && Runtime::current().options().device)
        return "ARM";
#if defined(__arm__) || defined(__aarch64__)
    return "ARM";
#else
    return "x86";
#endif
}

double Capabilities::screenResolutionX() {
    const ScreenOverlay* screen = deviceScreen();
    // With no runtime, or one that has no overlay, the stage size is used.
    return screen ? screen->widthPixels() : kStageWidth;
}
double Capabilities::screenResolutionY() {
    const ScreenOverlay* screen = deviceScreen();
    return screen ? screen->heightPixels() : kStageHeight;
}

std::string Capabilities::os() {
    return "Linux";
}

}  // namespace rt

#include "runtime/system/Capabilities.h"

#include "runtime/core/Runtime.h"

namespace rt {

namespace {
double screenX = 800;
double screenY = 480;
}  // namespace

std::string Capabilities::cpuArchitecture() {
    if (Runtime::exists() && Runtime::current().options().device)
        return "ARM";
#if defined(__arm__) || defined(__aarch64__)
    return "ARM";
#else
    return "x86";
#endif
}

double Capabilities::screenResolutionX() {
    return screenX;
}
double Capabilities::screenResolutionY() {
    return screenY;
}

void Capabilities::setScreenResolution(double x, double y) {
    screenX = x;
    screenY = y;
}

std::string Capabilities::os() {
    return "Linux";
}

}  // namespace rt

#pragma once

#include <string>

namespace rt {

// Facts about the machine the program runs on.
class Capabilities {
  public:
    // "ARM" on a simulated device (RuntimeOptions::device) or an ARM host, else "x86" (x86 and
    // x86-64 hosts alike).
    static std::string cpuArchitecture();
    // The screen size in pixels: a simulated device's screen (the runtime's screen overlay), else
    // the stage size (800 x 480).
    static double screenResolutionX();
    static double screenResolutionY();
    static std::string os();
};

}  // namespace rt

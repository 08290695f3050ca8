#pragma once

#include <string>

namespace rt {

// Process-wide touch settings. The backend states what the device supports; the application
// chooses the input mode.
class Multitouch {
  public:
    static bool supportsTouchEvents();
    static void setSupportsTouchEvents(bool supported);  // for backends
    static int maxTouchPoints();
    static void setMaxTouchPoints(int n);  // for backends

    // A MultitouchInputMode value; GESTURE at start-up.
    static const std::string& inputMode();
    static void setInputMode(const std::string& mode);
};

}  // namespace rt

#pragma once

#include <string>

namespace rt {

// The touch settings of the current runtime. The backend states what the device supports; the
// application chooses the input mode. Setting one needs a runtime (std::logic_error without);
// with none they read as a fresh runtime's.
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

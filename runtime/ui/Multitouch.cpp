#include "runtime/ui/Multitouch.h"

#include "runtime/core/Runtime.h"
#include "runtime/ui/MultitouchInputMode.h"

namespace rt {

namespace {

// What the backend stated and the application chose, for one runtime.
struct TouchSettings {
    bool supportsTouch = false;
    int maxPoints = 0;
    std::string mode = MultitouchInputMode::GESTURE;
};

// With no runtime (a bare stage in a test) the settings are those of a fresh runtime.
const TouchSettings& settings() {
    static const TouchSettings fresh;
    return Runtime::exists() ? Runtime::current().state<TouchSettings>() : fresh;
}

TouchSettings& settingsToChange() {
    return Runtime::current().state<TouchSettings>();
}

}  // namespace

bool Multitouch::supportsTouchEvents() {
    return settings().supportsTouch;
}
void Multitouch::setSupportsTouchEvents(bool supported) {
    settingsToChange().supportsTouch = supported;
}
int Multitouch::maxTouchPoints() {
    return settings().maxPoints;
}
void Multitouch::setMaxTouchPoints(int n) {
    settingsToChange().maxPoints = n;
}
const std::string& Multitouch::inputMode() {
    return settings().mode;
}
void Multitouch::setInputMode(const std::string& m) {
    settingsToChange().mode = m;
}

}  // namespace rt

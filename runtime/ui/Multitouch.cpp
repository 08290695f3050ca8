#include "runtime/ui/Multitouch.h"

#include "runtime/ui/MultitouchInputMode.h"

namespace rt {

namespace {
bool supportsTouch = false;
int maxPoints = 0;
std::string mode = MultitouchInputMode::GESTURE;
}  // namespace

bool Multitouch::supportsTouchEvents() {
    return supportsTouch;
}
void Multitouch::setSupportsTouchEvents(bool supported) {
    supportsTouch = supported;
}
int Multitouch::maxTouchPoints() {
    return maxPoints;
}
void Multitouch::setMaxTouchPoints(int n) {
    maxPoints = n;
}
const std::string& Multitouch::inputMode() {
    return mode;
}
void Multitouch::setInputMode(const std::string& m) {
    mode = m;
}

}  // namespace rt

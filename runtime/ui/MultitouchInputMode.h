#pragma once

namespace rt {

struct MultitouchInputMode {
    // Touches only drive mouse events.
    static constexpr const char* NONE = "none";
    static constexpr const char* GESTURE = "gesture";
    // Touches are delivered as TouchEvent (and the primary one also as mouse events).
    static constexpr const char* TOUCH_POINT = "touchPoint";
};

}  // namespace rt

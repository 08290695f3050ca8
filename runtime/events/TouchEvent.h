/*
 * Declares the touch event, which carries one touch point's id, primary flag, local and stage
 * position, contact size, pressure, related object and modifier keys.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "runtime/events/Event.h"

namespace rt {

// Only a pointer is kept, so the forward declaration is enough.
class InteractiveObject;

// One touch point beginning, moving or ending. Delivered only while Multitouch.inputMode is
// MultitouchInputMode::TOUCH_POINT.
class TouchEvent : public Event {
  public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_OVER = "touchOver";
    static constexpr const char* TOUCH_OUT = "touchOut";
    static constexpr const char* TOUCH_ROLL_OVER = "touchRollOver";
    static constexpr const char* TOUCH_ROLL_OUT = "touchRollOut";
    static constexpr const char* TOUCH_TAP = "touchTap";

    // Bubbles by default. Position, size and pressure default to quiet NaN when not given, and the
    // modifier keys default to false.
    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        std::int32_t touchPointID_ = 0, bool isPrimaryTouchPoint_ = false,
                        double localX_ = std::numeric_limits<double>::quiet_NaN(),
                        double localY_ = std::numeric_limits<double>::quiet_NaN(),
                        double sizeX_ = std::numeric_limits<double>::quiet_NaN(),
                        double sizeY_ = std::numeric_limits<double>::quiet_NaN(),
                        double pressure_ = std::numeric_limits<double>::quiet_NaN(),
                        InteractiveObject* relatedObject_ = nullptr, bool ctrlKey_ = false,
                        bool altKey_ = false, bool shiftKey_ = false)
        : Event(std::move(type), bubbles, cancelable),
          touchPointID(touchPointID_),
          isPrimaryTouchPoint(isPrimaryTouchPoint_),
          localX(localX_),
          localY(localY_),
          sizeX(sizeX_),
          sizeY(sizeY_),
          pressure(pressure_),
          relatedObject(relatedObject_),
          ctrlKey(ctrlKey_),
          altKey(altKey_),
          shiftKey(shiftKey_) {}

    // Copies every field, including the dispatch state held by Event.
    std::unique_ptr<Event> clone() const override { return std::make_unique<TouchEvent>(*this); }

    std::int32_t touchPointID;
    bool isPrimaryTouchPoint;
    double localX;
    double localY;
    // Not set by the constructor; they start at 0 and must be assigned separately.
    double stageX = 0.0;
    double stageY = 0.0;
    double sizeX;
    double sizeY;
    double pressure;
    // A raw pointer that owns nothing, null by default.
    InteractiveObject* relatedObject;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
};

}  // namespace rt

#pragma once

#include <memory>
#include <string>

#include "runtime/events/Event.h"

namespace rt {

class InteractiveObject;

// A mouse (or primary touch point) event. Coordinates are pixels: stage space and the space of
// the object the event was first dispatched to.
class MouseEvent : public Event {
  public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";

    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        double localX_ = 0.0, double localY_ = 0.0,
                        InteractiveObject* relatedObject_ = nullptr, bool ctrlKey_ = false,
                        bool altKey_ = false, bool shiftKey_ = false, bool buttonDown_ = false)
        : Event(std::move(type), bubbles, cancelable),
          localX(localX_),
          localY(localY_),
          relatedObject(relatedObject_),
          ctrlKey(ctrlKey_),
          altKey(altKey_),
          shiftKey(shiftKey_),
          buttonDown(buttonDown_) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<MouseEvent>(*this); }

    double localX;
    double localY;
    double stageX = 0.0;
    double stageY = 0.0;
    // The other object of an over/out pair (the one left or entered), or null.
    InteractiveObject* relatedObject;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
    bool buttonDown;
};

}  // namespace rt

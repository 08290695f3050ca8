#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/events/Event.h"

namespace rt {

class InteractiveObject;

// The keyboard focus leaving (FOCUS_OUT, on the object losing it) or reaching (FOCUS_IN, on
// the object gaining it) an object; relatedObject is the other side of the change.
class FocusEvent : public Event {
  public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    explicit FocusEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        InteractiveObject* relatedObject_ = nullptr, bool shiftKey_ = false,
                        std::uint32_t keyCode_ = 0)
        : Event(std::move(type), bubbles, cancelable),
          relatedObject(relatedObject_),
          shiftKey(shiftKey_),
          keyCode(keyCode_) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<FocusEvent>(*this); }

    InteractiveObject* relatedObject;
    bool shiftKey;
    std::uint32_t keyCode;
};

}  // namespace rt

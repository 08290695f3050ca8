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
                        InteractiveObject* relatedObject = nullptr, bool shiftKey = false,
                        std::uint32_t keyCode = 0)
        : Event(std::move(type), bubbles, cancelable),
          relatedObject(relatedObject),
          shiftKey(shiftKey),
          keyCode(keyCode) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<FocusEvent>(*this); }

    InteractiveObject* relatedObject;
    bool shiftKey;
    std::uint32_t keyCode;
};

}  // namespace rt

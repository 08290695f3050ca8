#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/events/Event.h"

namespace rt {

// A key going down or up. Key codes are the platform's (see Keyboard); the character code is
// the Unicode value of the character the key produces, or 0.
class KeyboardEvent : public Event {
  public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false,
                           std::uint32_t charCode_ = 0, std::uint32_t keyCode_ = 0,
                           std::uint32_t keyLocation_ = 0, bool ctrlKey_ = false,
                           bool altKey_ = false, bool shiftKey_ = false)
        : Event(std::move(type), bubbles, cancelable),
          charCode(charCode_),
          keyCode(keyCode_),
          keyLocation(keyLocation_),
          ctrlKey(ctrlKey_),
          altKey(altKey_),
          shiftKey(shiftKey_) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<KeyboardEvent>(*this); }

    std::uint32_t charCode;
    std::uint32_t keyCode;
    std::uint32_t keyLocation;  // KeyLocation: 0 standard, 1 left, 2 right, 3 number pad
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
};

}  // namespace rt

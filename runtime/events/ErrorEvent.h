#pragma once

#include <memory>
#include <string>

#include "runtime/events/Event.h"

namespace rt {

// An event that reports a failure with a text and an error id, base of the loading errors.
class ErrorEvent : public Event {
  public:
    static constexpr const char* ERROR = "error";

    ErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
               std::string text = "", int errorID = 0)
        : Event(std::move(type), bubbles, cancelable), text_(std::move(text)), errorID_(errorID) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<ErrorEvent>(*this); }

    const std::string& text() const { return text_; }
    int errorID() const { return errorID_; }

  private:
    std::string text_;
    int errorID_;
};

}  // namespace rt

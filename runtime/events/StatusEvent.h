#pragma once

#include <memory>
#include <string>

#include "runtime/events/Event.h"

namespace rt {

// A status report of an object, such as an extension context's native side: a code and a level.
class StatusEvent : public Event {
  public:
    static constexpr const char* STATUS = "status";

    explicit StatusEvent(std::string type, bool bubbles = false, bool cancelable = false,
                         std::string code = "", std::string level = "")
        : Event(std::move(type), bubbles, cancelable),
          code_(std::move(code)),
          level_(std::move(level)) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<StatusEvent>(*this); }

    const std::string& code() const { return code_; }
    const std::string& level() const { return level_; }

  private:
    std::string code_;
    std::string level_;
};

}  // namespace rt

#pragma once

#include "runtime/events/ErrorEvent.h"

namespace rt {

// A load refused by the runtime's rules (an address of a kind that may not be loaded).
class SecurityErrorEvent : public ErrorEvent {
  public:
    static constexpr const char* SECURITY_ERROR = "securityError";

    using ErrorEvent::ErrorEvent;

    std::unique_ptr<Event> clone() const override {
        return std::make_unique<SecurityErrorEvent>(*this);
    }
};

}  // namespace rt

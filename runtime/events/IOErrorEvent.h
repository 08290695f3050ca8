#pragma once

#include "runtime/events/ErrorEvent.h"

namespace rt {

// A load that failed: no connection, a time-out, an HTTP error status, a reply that is too large.
class IOErrorEvent : public ErrorEvent {
  public:
    static constexpr const char* IO_ERROR = "ioError";

    using ErrorEvent::ErrorEvent;

    std::unique_ptr<Event> clone() const override { return std::make_unique<IOErrorEvent>(*this); }
};

}  // namespace rt

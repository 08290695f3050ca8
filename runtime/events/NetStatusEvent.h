#pragma once

#include <memory>
#include <string>

#include "runtime/events/Event.h"
#include "runtime/value/Value.h"

namespace rt {

// A status report of a local store or a connection. info is an Object with the properties
// "code" (e.g. "SharedObject.Flush.Success") and "level" ("status" or "error").
class NetStatusEvent : public Event {
  public:
    static constexpr const char* NET_STATUS = "netStatus";

    NetStatusEvent(std::string type, bool bubbles = false, bool cancelable = false,
                   Value info = Value::null())
        : Event(std::move(type), bubbles, cancelable), info_(std::move(info)) {}

    std::unique_ptr<Event> clone() const override {
        return std::make_unique<NetStatusEvent>(*this);
    }

    const Value& info() const { return info_; }

  private:
    Value info_;
};

}  // namespace rt

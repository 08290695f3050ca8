/*
 * Declares the timer events: a plain Event subclass with two type names and no data of its own,
 * whose clone() keeps the dynamic type.
 */
#pragma once

#include <memory>
#include <string>

#include "runtime/events/Event.h"

namespace rt {

class TimerEvent : public Event {
  public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    explicit TimerEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<TimerEvent>(*this); }
};

}  // namespace rt

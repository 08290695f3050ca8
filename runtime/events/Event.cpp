/*
 * Defines Event's constructor; the dispatch fields start from their header initializers.
 */
#include "runtime/events/Event.h"

#include <utility>

namespace rt {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

}  // namespace rt

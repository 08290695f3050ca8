#pragma once

#include <string>

#include "runtime/core/UncaughtErrors.h"

namespace rt {

class Event;
class EventDispatcher;
class Object;

// dispatchEvent and dispatchEventToTarget for events the runtime sends of its own accord: an
// error that escapes a listener abandons the rest of this event's delivery and is reported with
// the event's type and the object whose listener raised it.
bool dispatchReportingErrors(EventDispatcher& target, Event& event);
bool dispatchToTargetReportingErrors(EventDispatcher& target, Event& event);

// An object as an error report names it: its class, and its name for a display object
// ("GAMESCREEN \"instance12\"").
std::string describeObject(const Object& object);

}  // namespace rt

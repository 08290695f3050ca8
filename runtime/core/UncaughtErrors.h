#pragma once

#include <string>
#include <utility>

namespace rt {

class Event;
class EventDispatcher;
class Object;

// The runtime calls the game's code of its own accord in a few places: queued tasks (input,
// network and extension completions), timers, timeline frames and their scripts, and the
// ENTER_FRAME broadcast. An error that escapes the game's code there ends only the handler it
// came from: it is reported on standard error as one line naming the error and what was being
// handled, and the runtime goes on with the next handler and the next frame, as the runtime the
// game was written for does. An error raised under a call the game makes itself (dispatchEvent,
// addChild, gotoAndStop ...) still reaches the game.

// Writes the one line for the exception being handled; call it only inside a catch block.
// `handling` names what was run, e.g. "a keyDown listener of Stage".
void reportUncaughtError(const std::string& handling);

// Runs handler(); an exception that escapes it is reported with describe() and goes no further.
template <class Handler, class Describe>
void runReportingErrors(Handler&& handler, Describe&& describe) {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        reportUncaughtError(std::forward<Describe>(describe)());
    }
}

// dispatchEvent and dispatchEventToTarget for events the runtime sends of its own accord: an
// error that escapes a listener abandons the rest of this event's delivery and is reported with
// the event's type and the object whose listener raised it.
bool dispatchReportingErrors(EventDispatcher& target, Event& event);
bool dispatchToTargetReportingErrors(EventDispatcher& target, Event& event);

// An object as an error report names it: its class, and its name for a display object
// ("GAMESCREEN \"instance12\"").
std::string describeObject(const Object& object);

}  // namespace rt

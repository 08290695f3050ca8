#pragma once

#include <string>
#include <typeinfo>
#include <utility>

namespace rt {

// The runtime calls the game's code of its own accord in a few places: queued tasks (input,
// network and extension completions), timers, timeline frames and their scripts, and the
// ENTER_FRAME broadcast. An error that escapes the game's code there ends only the handler it
// came from: it is reported on standard error as one line naming the error and what was being
// handled, and the runtime goes on with the next handler and the next frame, as the runtime the
// game was written for does. An error raised under a call the game makes itself (dispatchEvent,
// addChild, gotoAndStop ...) still reaches the game. Reporting errors of event listeners:
// runtime/display/DispatchReportingErrors.h.

// Writes the one line for the exception being handled; call it only inside a catch block.
// `handling` names what was run, e.g. "a keyDown listener of Stage".
void reportUncaughtError(const std::string& handling);

// The C++ name of a type, without the runtime's own namespace ("Stage", "std::out_of_range").
std::string runtimeTypeName(const std::type_info& type);

// Runs handler(); an exception that escapes it is reported with describe() and goes no further.
template <class Handler, class Describe>
void runReportingErrors(Handler&& handler, Describe&& describe) {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        reportUncaughtError(std::forward<Describe>(describe)());
    }
}

}  // namespace rt

#pragma once

#include <memory>

#include "runtime/events/EventDispatcher.h"

namespace rt {

// The running application as one object: it dispatches Event::ACTIVATE when the application
// comes to the foreground and Event::DEACTIVATE when it leaves it. The backend that owns the
// window (or the headless input script) sends them.
class NativeApplication : public EventDispatcher {
  public:
    // The current runtime's application object. Errors: no runtime throws std::logic_error.
    static const std::shared_ptr<NativeApplication>& nativeApplication();

    // Sends Event::ACTIVATE or Event::DEACTIVATE.
    void activate();
    void deactivate();
};

}  // namespace rt

#pragma once

#include "runtime/events/EventDispatcher.h"

namespace rt {
class Runtime;
}

namespace dev {

// Turns the runtime application's DEACTIVATE and ACTIVATE into the device's lifecycle
// notifications: will resign active then did enter background; will enter foreground then did
// become active. Made when the device starts, before the game adds listeners of its own, so the
// device's observers hear first.
class Lifecycle {
  public:
    explicit Lifecycle(rt::Runtime& runtime);
    ~Lifecycle();
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

  private:
    rt::ListenerHandle activate_;
    rt::ListenerHandle deactivate_;
};

}  // namespace dev

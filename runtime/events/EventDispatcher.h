#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/events/Event.h"
#include "runtime/events/Listener.h"

namespace rt {

// Identifies one registration, for removal without keeping the listener around.
using ListenerHandle = std::uint64_t;

// Event registration and dispatch with capture, target and bubble phases. Dispatch works on a
// snapshot: a listener added during a dispatch is not called by it, and one removed during a
// dispatch is still called by it (as in the display-list runtime the game was written for).
class EventDispatcher : public Object {
  public:
    EventDispatcher() = default;

    // Listeners of higher priority run first; equal priorities run in registration order.
    // A listener already registered for the same type and phase is not added twice. The weak
    // flag is accepted for compatibility; listeners are always held strongly.
    ListenerHandle addEventListener(const std::string& type, Listener listener,
                                    bool useCapture = false, int priority = 0,
                                    bool useWeakReference = false);
    void removeEventListener(const std::string& type, const Listener& listener,
                             bool useCapture = false);
    void removeEventListener(ListenerHandle handle);
    bool hasEventListener(const std::string& type) const;
    // True when this object or an ancestor has a listener for the type.
    bool willTrigger(const std::string& type) const;

    // Returns false when a listener called preventDefault on a cancelable event.
    bool dispatchEvent(Event& event);
    // Runs only this object's own listeners, with no capture or bubble phase: the delivery of
    // broadcast events such as ENTER_FRAME, which reach each listening object directly.
    bool dispatchEventToTarget(Event& event);

  protected:
    // The next object up the event path (the display-list parent), or null.
    virtual EventDispatcher* eventParent() const { return nullptr; }
    // Called after a listener for the type was added or removed.
    virtual void listenersChanged(const std::string& /*type*/) {}

  private:
    struct Entry {
        ListenerHandle handle;
        Listener listener;
        int priority;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    static void invoke(EventDispatcher& node, Event& event, bool capture);

    std::map<std::string, EntryList> bubbleListeners_;
    std::map<std::string, EntryList> captureListeners_;
};

}  // namespace rt

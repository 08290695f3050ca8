/*
 * Defines the base event: a type string and two flags fixed at construction, plus dispatch state
 * (target, current target, phase, stop and prevent flags). Only EventDispatcher, as a friend,
 * writes that state while it delivers the event.
 */
#pragma once

#include <memory>
#include <string>

namespace rt {

// Only pointers to the dispatcher are stored, so a forward declaration is enough.
class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// Base of every event. Subclasses add their own data and override clone() so a re-dispatched
// event can be copied the way the display-list runtime does it.
class Event {
  public:
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* COMPLETE = "complete";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;
    // Copying also keeps the dispatch state, so a clone taken during a dispatch carries the
    // current target and phase.
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(*this); }

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    EventPhase eventPhase() const { return phase_; }

    void stopPropagation() { stopped_ = true; }
    // Sets both flags. stopped_ skips the later nodes of the path, and stoppedImmediately_ also
    // skips the remaining listeners on the current node.
    void stopImmediatePropagation() { stopped_ = stoppedImmediately_ = true; }
    // Has no effect on an event built as not cancelable, so dispatchEvent still returns true for
    // it.
    void preventDefault() {
        if (cancelable_)
            defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }

  private:
    friend class EventDispatcher;

    std::string type_;
    bool bubbles_;
    bool cancelable_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    EventPhase phase_ = EventPhase::None;
    bool stopped_ = false;
    bool stoppedImmediately_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace rt

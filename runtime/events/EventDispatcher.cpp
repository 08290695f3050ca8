/*
 * Implements registration and three-phase dispatch. Listeners sit in two maps keyed by event type,
 * one for capture and one for target and bubble, and each list is sorted by descending priority.
 * dispatchEvent follows eventParent() to build the path, then runs capture listeners from the root
 * down, then the target's own listeners, then bubble listeners back up. Each add or remove that
 * changes a list calls listenersChanged.
 */
#include "runtime/events/EventDispatcher.h"

#include <algorithm>
#include <atomic>

namespace rt {

namespace {
// Shared by all dispatchers and starting at 1, so handle 0 is never issued.
std::atomic<ListenerHandle> nextHandle{1};
}  // namespace

ListenerHandle EventDispatcher::addEventListener(const std::string& type, Listener listener,
                                                 bool useCapture, int priority,
                                                 bool /*useWeakReference*/) {
    auto& list = (useCapture ? captureListeners_ : bubbleListeners_)[type];
    for (const auto& entry : list) {
        if (entry->listener == listener)
            return entry->handle;
    }
    // Inserted before the first entry of strictly lower priority, so equal priorities keep
    // registration order: with priorities 5, 0, 0, a new 0 goes last and a new 3 goes second.
    auto entry = std::make_shared<Entry>(Entry{nextHandle++, std::move(listener), priority});
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const auto& e) { return e->priority < priority; });
    list.insert(at, entry);
    listenersChanged(type);
    return entry->handle;
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener,
                                          bool useCapture) {
    auto& lists = useCapture ? captureListeners_ : bubbleListeners_;
    auto it = lists.find(type);
    if (it == lists.end())
        return;
    // erase_if returns the count removed. Zero means the listener was not registered, so
    // listenersChanged is not called.
    if (!std::erase_if(it->second, [&](const auto& e) { return e->listener == listener; })) {
        return;
    }
    // Empty lists are dropped because hasEventListener only tests the map keys.
    if (it->second.empty())
        lists.erase(it);
    listenersChanged(type);
}

void EventDispatcher::removeEventListener(ListenerHandle handle) {
    for (auto* lists : {&captureListeners_, &bubbleListeners_}) {
        for (auto it = lists->begin(); it != lists->end(); ++it) {
            if (std::erase_if(it->second, [&](const auto& e) { return e->handle == handle; })) {
                const std::string type = it->first;
                if (it->second.empty())
                    lists->erase(it);
                listenersChanged(type);
                return;
            }
        }
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return captureListeners_.contains(type) || bubbleListeners_.contains(type);
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    for (const EventDispatcher* node = this; node; node = node->eventParent()) {
        if (node->hasEventListener(type))
            return true;
    }
    return false;
}

void EventDispatcher::invoke(EventDispatcher& node, Event& event, bool capture) {
    const auto& lists = capture ? node.captureListeners_ : node.bubbleListeners_;
    auto it = lists.find(event.type());
    if (it == lists.end())
        return;
    event.currentTarget_ = &node;
    if (it->second.size() == 1) {
        // The common case (one listener per object and type) needs no list copy.
        const auto only = it->second.front();
        // only holds its own reference to the entry, so the entry outlives a listener that removes
        // itself.
        only->listener(event);
        return;
    }
    // The copy keeps additions and removals made during the loop from affecting it.
    // stopImmediatePropagation ends the loop after the current listener.
    const EntryList snapshot = it->second;
    for (const auto& entry : snapshot) {
        entry->listener(event);
        if (event.stoppedImmediately_)
            return;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    // The flags are reset so the same event object can be dispatched again.
    event.stopped_ = event.stoppedImmediately_ = event.defaultPrevented_ = false;
    if (!willTrigger(event.type())) {
        // Nobody on the path listens (the lot of most added and removed events of timeline
        // children): the event ends as a dispatch that called no one would leave it.
        event.phase_ = EventPhase::None;
        event.currentTarget_ = nullptr;
        return true;
    }

    // Every object on the path is kept alive until the dispatch ends, so a listener may remove
    // objects from the display list without pulling them out from under the dispatch.
    std::vector<std::shared_ptr<Object>> keepAlive;
    std::vector<EventDispatcher*> ancestors;
    keepAlive.push_back(weak_from_this().lock());
    // ancestors runs from the parent up to the root. The capture loop reads it in reverse and the
    // bubble loop reads it forward.
    for (EventDispatcher* node = eventParent(); node; node = node->eventParent()) {
        ancestors.push_back(node);
        keepAlive.push_back(node->weak_from_this().lock());
    }

    event.phase_ = EventPhase::Capturing;
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && !event.stopped_; ++it) {
        invoke(**it, event, true);
    }
    if (!event.stopped_) {
        // At the target only non-capture listeners run, so the target's own capture listeners are
        // never called.
        event.phase_ = EventPhase::AtTarget;
        invoke(*this, event, false);
    }
    // Bubbling happens only for bubbling events, and it ends at once if a target listener stopped
    // propagation.
    if (event.bubbles_) {
        event.phase_ = EventPhase::Bubbling;
        for (auto it = ancestors.begin(); it != ancestors.end() && !event.stopped_; ++it) {
            invoke(**it, event, false);
        }
    }
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.defaultPrevented_;
}

bool EventDispatcher::dispatchEventToTarget(Event& event) {
    // Skips willTrigger and the ancestor path, and holds only this object's shared pointer during
    // the call.
    const auto keepAlive = weak_from_this().lock();
    event.target_ = this;
    event.stopped_ = event.stoppedImmediately_ = event.defaultPrevented_ = false;
    event.phase_ = EventPhase::AtTarget;
    invoke(*this, event, false);
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.defaultPrevented_;
}

}  // namespace rt

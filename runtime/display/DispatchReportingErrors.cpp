/*
 * Dispatches an event so that an exception escaping a listener is reported as one line instead of
 * propagating. The report names the event type and the object whose listener was running. Before
 * dispatch, the target and, for display objects, each ancestor are held by shared pointer, so the
 * object can still be described after a listener removes it. After a failure, the result is true
 * unless the default was prevented.
 */
#include "runtime/display/DispatchReportingErrors.h"

#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/core/ClassInfo.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {

namespace {

// The objects an event's delivery passes through, held so that the object a failing listener
// belonged to can still be named when that listener dropped its last owner.
std::vector<std::shared_ptr<Object>> holdEventPath(EventDispatcher& target) {
    // An object not owned by a shared_ptr locks to null, which the vector simply holds.
    std::vector<std::shared_ptr<Object>> held{target.weak_from_this().lock()};
    if (const auto* shown = dynamic_cast<const DisplayObject*>(&target)) {
        for (DisplayObjectContainer* up = shown->parent(); up; up = up->parent())
            held.push_back(up->weak_from_this().lock());
    }
    return held;
}

std::string handlingEvent(const Event& event, EventDispatcher& fallback) {
    // currentTarget is the object whose listener was running; when the event has none, the
    // dispatch target is named instead.
    const EventDispatcher* at = event.currentTarget() ? event.currentTarget() : &fallback;
    // An event type starting with a vowel gets "an", e.g. "an enterFrame listener of Stage".
    const bool vowel =
        !event.type().empty() &&
        std::string_view("aeiouAEIOU").find(event.type().front()) != std::string_view::npos;
    return std::string(vowel ? "an " : "a ") + event.type() + " listener of " + describeObject(*at);
}

}  // namespace

bool dispatchReportingErrors(EventDispatcher& target, Event& event) {
    const auto held = holdEventPath(target);
    try {
        return target.dispatchEvent(event);
    } catch (...) {
        reportUncaughtError(handlingEvent(event, target));
        return !event.isDefaultPrevented();
    }
}

bool dispatchToTargetReportingErrors(EventDispatcher& target, Event& event) {
    const auto held = target.weak_from_this().lock();
    try {
        return target.dispatchEventToTarget(event);
    } catch (...) {
        reportUncaughtError(handlingEvent(event, target));
        return !event.isDefaultPrevented();
    }
}

std::string describeObject(const Object& object) {
    std::string text =
        object.classInfo() ? object.classInfo()->name() : runtimeTypeName(typeid(object));
    if (const auto* shown = dynamic_cast<const DisplayObject*>(&object);
        shown && !shown->name().empty())
        text += " \"" + shown->name() + "\"";
    return text;
}

}  // namespace rt

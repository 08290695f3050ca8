#include "runtime/core/UncaughtErrors.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/Errors.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {

namespace {

// The C++ name of a type, without the runtime's own namespace ("Stage", "std::out_of_range").
std::string typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (name.starts_with("rt::"))
        name.erase(0, 4);
    return name;
}

// A report is one line however the message was written.
std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string describeCurrentException() {
    try {
        throw;
    } catch (const Error& e) {
        return std::string(e.name()) + ": " + e.what();
    } catch (const std::exception& e) {
        return typeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

// The objects an event's delivery passes through, held so that the object a failing listener
// belonged to can still be named when that listener dropped its last owner.
std::vector<std::shared_ptr<Object>> holdEventPath(EventDispatcher& target) {
    std::vector<std::shared_ptr<Object>> held{target.weak_from_this().lock()};
    if (const auto* shown = dynamic_cast<const DisplayObject*>(&target)) {
        for (DisplayObjectContainer* up = shown->parent(); up; up = up->parent())
            held.push_back(up->weak_from_this().lock());
    }
    return held;
}

std::string handlingEvent(const Event& event, EventDispatcher& fallback) {
    const EventDispatcher* at = event.currentTarget() ? event.currentTarget() : &fallback;
    const bool vowel =
        !event.type().empty() &&
        std::string_view("aeiouAEIOU").find(event.type().front()) != std::string_view::npos;
    return std::string(vowel ? "an " : "a ") + event.type() + " listener of " + describeObject(*at);
}

}  // namespace

void reportUncaughtError(const std::string& handling) {
    const std::string line =
        oneLine("uncaught error in " + handling + ": " + describeCurrentException());
    std::cerr << line << '\n';
}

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
    std::string text = object.classInfo() ? object.classInfo()->name() : typeName(typeid(object));
    if (const auto* shown = dynamic_cast<const DisplayObject*>(&object);
        shown && !shown->name().empty())
        text += " \"" + shown->name() + "\"";
    return text;
}

}  // namespace rt

/*
 * Keeps a process-wide registry of record classes, each with a factory and a base name, behind one
 * mutex so that definitions may come from any thread. isDefined also accepts the built-in names,
 * and vector names whose element class is defined. construct makes Object, Array, Date and defined
 * vectors itself and calls the registered factory for other names. derivesFrom follows base names
 * through the registry.
 */
#include "runtime/extension/RecordClasses.h"

#include <chrono>
#include <map>
#include <mutex>

#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"

namespace rt {

namespace {

struct Definition {
    RecordClasses::Factory factory;
    std::string base;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, Definition> classes;
};

Registry& registry() {
    static Registry r;
    return r;
}

bool isBuiltIn(const std::string& name) {
    return name == "Object" || name == "Array" || name == "Date" || name == "String" ||
           name == "Number" || name == "int" || name == "uint" || name == "Boolean";
}

// A new Date holds the run's date; without a runtime, the machine's.
double nowMs() {
    using namespace std::chrono;
    const auto now = Runtime::exists() ? Runtime::current().date() : system_clock::now();
    return duration<double, std::milli>(now.time_since_epoch()).count();
}

}  // namespace

void RecordClasses::define(const std::string& name, Factory factory, const std::string& baseName) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.classes[name] = Definition{std::move(factory), baseName};
}

bool RecordClasses::isDefined(const std::string& name) {
    if (isBuiltIn(name))
        return true;
    if (std::string element = vectorElementClass(name); !element.empty()) {
        // Recursion unwraps nested vectors: Vector.<Vector.<int>> checks Vector.<int>, then int.
        return isDefined(element);
    }
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.classes.count(name) > 0;
}

Value RecordClasses::construct(const std::string& name) {
    if (name == "Object")
        return Value::object();
    if (name == "Array")
        return Value::array();
    if (name == "Date")
        return Value::date(nowMs());
    if (!vectorElementClass(name).empty() && isDefined(name))
        return Value::array({}, name);
    Factory factory;
    {
        // The factory is copied out under the lock and called after releasing it, so a factory may
        // itself use the registry without deadlocking on the non-recursive mutex.
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.classes.find(name);
        if (it != r.classes.end())
            factory = it->second.factory;
    }
    if (!factory) {
        auto dot = name.rfind('.');
        // Only the part after the last dot is named: pkg.Missing gives "Error #1065: Variable
        // Missing is not defined."
        throw ReferenceError("Error #1065: Variable " +
                                 (dot == std::string::npos ? name : name.substr(dot + 1)) +
                                 " is not defined.",
                             1065);
    }
    return factory();
}

bool RecordClasses::derivesFrom(const std::string& name, const std::string& ancestor) {
    if (name == ancestor || ancestor == "Object")
        return true;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::string current = name;
    // Bounded walk, in case two definitions name each other as base.
    for (std::size_t steps = 0; steps <= r.classes.size(); ++steps) {
        // With n classes the walk does at most n+1 lookups; a name not in the registry, built-ins
        // included, ends it with false unless it was matched above.
        auto it = r.classes.find(current);
        if (it == r.classes.end())
            return false;
        current = it->second.base;
        if (current == ancestor)
            return true;
    }
    return false;
}

std::string RecordClasses::vectorElementClass(const std::string& name) {
    const std::string prefix = "Vector.<";
    // Example: Vector.<pkg.A> (14 characters) yields the 5 characters after the 8-character
    // prefix, pkg.A; Vector.<> and any name not ending in > yield the empty string.
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.back() != '>') {
        return "";
    }
    return name.substr(prefix.size(), name.size() - prefix.size() - 1);
}

}  // namespace rt

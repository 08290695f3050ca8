/*
 * Builds the one-line reports for exceptions that escape game code run by the runtime. The active
 * exception is rethrown to tell apart runtime Errors (named by their name()), std::exceptions
 * (named by their demangled type) and anything else. The result is then prefixed with what was
 * being handled and flattened to one line.
 */
#include "runtime/core/UncaughtErrors.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <typeinfo>

#include "runtime/core/Errors.h"

namespace rt {

namespace {

// A report is one line however the message was written.
std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string describeCurrentException() {
    try {
        // Rethrowing with no operand needs an exception being handled; outside a catch block it
        // calls std::terminate.
        throw;
    } catch (const Error& e) {
        return std::string(e.name()) + ": " + e.what();
    } catch (const std::exception& e) {
        return runtimeTypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

}  // namespace

// The C++ name of a type, without the runtime's own namespace ("Stage", "std::out_of_range").
std::string runtimeTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // When demangling fails, the mangled name is used as it stands.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Only a leading prefix is removed, e.g. rt::Stage becomes Stage.
    if (name.starts_with("rt::"))
        name.erase(0, 4);
    return name;
}

void reportUncaughtError(const std::string& handling) {
    const std::string line =
        oneLine("uncaught error in " + handling + ": " + describeCurrentException());
    std::cerr << line << '\n';
}

}  // namespace rt

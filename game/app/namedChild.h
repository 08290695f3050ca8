#pragma once

#include <memory>
#include <string>

#include "runtime/core/Errors.h"
#include "runtime/display/DisplayObjectContainer.h"

// The authored child of that instance name, as the type the code uses it as. A screen has no
// fallback for missing art, so a missing or mistyped child is the runtime's null-object error,
// naming the child and the symbol.
template <class T>
std::shared_ptr<T> namedChild(const rt::DisplayObjectContainer& parent, const std::string& name,
                              const std::string& symbol) {
    auto typed = std::dynamic_pointer_cast<T>(parent.getChildByName(name));
    if (!typed) {
        throw rt::TypeError(
            "Error #1009: Cannot access a property or method of a null object "
            "reference. (child \"" +
                name + "\" of " + symbol + ")",
            1009);
    }
    return typed;
}

#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace rt {

// Classes of records: dynamic objects of a named class with a fixed set of fields, which native
// extension code constructs by their full class names (FRENewObject) and script-side code
// reads. The script side defines its record classes here; the built-in classes "Object",
// "Array", "Date" and typed vectors "Vector.<T>" of a known T need no definition.
class RecordClasses {
  public:
    using Factory = std::function<Value()>;

    // Defines (or redefines) a class. The factory makes a new instance with every field at its
    // initial value; baseName is the class it derives from.
    static void define(const std::string& name, Factory factory,
                       const std::string& baseName = "Object");
    static bool isDefined(const std::string& name);

    // A new instance of the named class; throws ReferenceError for a name that is not defined.
    static Value construct(const std::string& name);

    // True when the class called name is ancestor or derives from it.
    static bool derivesFrom(const std::string& name, const std::string& ancestor);

    // The element class of a typed vector ("T" of "Vector.<T>"), or "" for any other name.
    static std::string vectorElementClass(const std::string& name);
};

}  // namespace rt

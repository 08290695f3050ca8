#pragma once

#include <string>

#include "runtime/value/Value.h"

namespace ext {

// One entry of a signal's value-class list. Normally a class, named by its qualified name
// ("String", "int", "Array", "com.tovik.extensions.GCLeaderboard"); an entry made from any other
// value is kept as that value so that the list check can reject it with its text.
class ValueClass {
  public:
    // The class of the given qualified name.
    static ValueClass of(std::string qualifiedName);
    // An entry that is not a class.
    static ValueClass notAClass(rt::Value value);

    bool isClass() const { return isClass_; }
    const std::string& qualifiedName() const { return name_; }
    // The class's text form ("[class GCLeaderboard]"), or the entry's value text.
    std::string toString() const;
    // The qualified class name of the entry itself: "Class" for a class, else the value's.
    std::string entryClassName() const;

    // True when the value is an instance of this class or one of its subclasses. Null and
    // undefined are not instances; callers decide what absent values mean.
    bool isInstance(const rt::Value& value) const;

    bool operator==(const ValueClass& other) const;

  private:
    bool isClass_ = true;
    std::string name_;
    rt::Value value_;
};

}  // namespace ext

/*
 * Describes one entry of a signal's value-class list and tests values against it. Built-in names
 * are matched to value kinds directly, and int and uint also require a whole number in range. Any
 * other name goes to rt::RecordClasses::derivesFrom with the value's class name.
 */
#include "extension/signals/ValueClass.h"

#include <cmath>

#include "runtime/extension/RecordClasses.h"

namespace ext {

namespace {

bool isWhole(const rt::Value& v, double lo, double hi) {
    if (!v.isNumber())
        return false;
    double d = v.toNumber();
    // trunc(d) == d rejects fractions and NaN: 3.0 passes for int, while 3.5 fails for both and
    // 4294967296 fails the uint range.
    return std::trunc(d) == d && d >= lo && d <= hi;
}

}  // namespace

ValueClass ValueClass::of(std::string qualifiedName) {
    ValueClass c;
    c.name_ = std::move(qualifiedName);
    return c;
}

ValueClass ValueClass::notAClass(rt::Value value) {
    ValueClass c;
    c.isClass_ = false;
    c.value_ = std::move(value);
    return c;
}

std::string ValueClass::toString() const {
    if (!isClass_)
        return value_.toString();
    // The class's text uses its short name, as the runtime prints a class.
    auto dot = name_.rfind('.');
    // A name starting with Vector.< keeps its full text, since its dots may sit inside the type
    // parameter; a.b.C prints as [class C].
    bool inVector = name_.rfind("Vector.<", 0) == 0;
    return "[class " + (dot == std::string::npos || inVector ? name_ : name_.substr(dot + 1)) + "]";
}

std::string ValueClass::entryClassName() const {
    return isClass_ ? "Class" : value_.className();
}

bool ValueClass::isInstance(const rt::Value& value) const {
    if (!isClass_ || value.isNullish())
        return false;
    if (name_ == "Object")
        return true;
    if (name_ == "Number")
        return value.isNumber();
    if (name_ == "int")
        return isWhole(value, -2147483648.0, 2147483647.0);
    if (name_ == "uint")
        return isWhole(value, 0.0, 4294967295.0);
    if (name_ == "Boolean")
        return value.isBoolean();
    if (name_ == "String")
        return value.isString();
    if (name_ == "Date")
        return value.isDate();
    return rt::RecordClasses::derivesFrom(value.className(), name_);
}

bool ValueClass::operator==(const ValueClass& other) const {
    if (isClass_ != other.isClass_)
        return false;
    return isClass_ ? name_ == other.name_ : value_.strictEquals(other.value_);
}

}  // namespace ext

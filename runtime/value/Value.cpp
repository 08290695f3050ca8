/*
 * Implements Value on a std::variant whose alternatives are in the same order as Type, so type()
 * is just the variant index. Arrays, Dates and Objects are held through shared_ptr to the structs
 * defined here, which is why copies share them. toNumber and toString carry the conversions,
 * relying on Conversions.h for numbers and strings. Equality is layered: strictEquals uses
 * sameObject; looseEquals converts towards numbers or strings and then recurses; deepEquals walks
 * structures with a list of pairs under comparison. joinElements and debugString guard against
 * self-containing values with thread_local sets.
 */
#include "runtime/value/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <ostream>
#include <set>

#include "runtime/core/Errors.h"
#include "runtime/value/Conversions.h"

namespace rt {

// The backing store of an Array. Every copy of the Value shares it, so changes made through setAt,
// push or resize are seen through all copies.
struct Value::ArrayData {
    std::string className;
    std::vector<Value> elements;
};

// A Date holds only its time in milliseconds; NaN marks an invalid date, which dateToString prints
// as "Invalid Date".
struct Value::DateData {
    double time;
};

// std::map keeps property names sorted, which gives keys(), debugString and deepEquals their
// order.
struct Value::ObjectData {
    std::string className;
    std::map<std::string, Value> properties;
};

namespace {

const char* typeName(Value::Type type) {
    switch (type) {
        case Value::Type::Undefined:
            // Undefined reports the language's "void" class name, which className() puts into
            // TypeError messages.
            return "void";
        case Value::Type::Null:
            return "null";
        case Value::Type::Boolean:
            return "Boolean";
        case Value::Type::Int:
            return "int";
        case Value::Type::Uint:
            return "uint";
        case Value::Type::Number:
            return "Number";
        case Value::Type::String:
            return "String";
        case Value::Type::Array:
            return "Array";
        case Value::Type::Date:
            return "Date";
        case Value::Type::Object:
            return "Object";
    }
    // Reached only if the enum holds a value outside its listed members.
    return "?";
}

// "com.example.Score" and "com.example::Score" both print as "Score".
std::string shortClassName(const std::string& name) {
    // The "::" form is checked first, so "a.b::C" yields "C" rather than "b::C".
    auto colon = name.rfind("::");
    if (colon != std::string::npos)
        return name.substr(colon + 2);
    auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// Local time as the language prints a Date: "Wed Jan 1 00:00:00 GMT+0100 2020".
std::string dateToString(double ms) {
    if (std::isnan(ms))
        return "Invalid Date";
    // floor rather than truncation, so a time before 1970 such as -1 ms falls into the previous
    // second.
    std::time_t seconds = static_cast<std::time_t>(std::floor(ms / 1000.0));
    std::tm tm{};
    // localtime_r converts using the process's local time zone; tm_gmtoff, a POSIX extension, is
    // that zone's offset in seconds east of UTC.
    localtime_r(&seconds, &tm);
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An offset of -330 minutes prints as "GMT-0530": the sign comes first, then the hours and
    // minutes of the absolute value.
    long offsetMin = tm.tm_gmtoff / 60;
    char sign = offsetMin < 0 ? '-' : '+';
    offsetMin = std::labs(offsetMin);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %d", days[tm.tm_wday],
                  months[tm.tm_mon], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, sign,
                  offsetMin / 60, offsetMin % 60, tm.tm_year + 1900);
    return buf;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Only double quotes and backslashes are escaped; all other characters, control characters
        // included, are copied as they are.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

Value Value::array(std::vector<Value> elements, std::string className) {
    Value v;
    // Each factory allocates a fresh shared block, so values made by two separate calls are never
    // sameObject.
    v.v_ = std::make_shared<ArrayData>(ArrayData{std::move(className), std::move(elements)});
    return v;
}

Value Value::object(std::string className) {
    Value v;
    v.v_ = std::make_shared<ObjectData>(ObjectData{std::move(className), {}});
    return v;
}

Value Value::date(double msSinceEpoch) {
    Value v;
    v.v_ = std::make_shared<DateData>(DateData{msSinceEpoch});
    return v;
}

bool Value::isNumber() const {
    Type t = type();
    return t == Type::Int || t == Type::Uint || t == Type::Number;
}

Value::ArrayData* Value::arrayData() const {
    // get_if gives null when v_ holds another alternative, so this helper and objectData also
    // serve as type tests.
    auto* p = std::get_if<std::shared_ptr<ArrayData>>(&v_);
    return p ? p->get() : nullptr;
}

Value::ObjectData* Value::objectData() const {
    auto* p = std::get_if<std::shared_ptr<ObjectData>>(&v_);
    return p ? p->get() : nullptr;
}

bool Value::toBoolean() const {
    switch (type()) {
        case Type::Undefined:
        case Type::Null:
            return false;
        case Type::Boolean:
            return std::get<bool>(v_);
        case Type::Int:
            return std::get<std::int32_t>(v_) != 0;
        case Type::Uint:
            return std::get<std::uint32_t>(v_) != 0;
        case Type::Number: {
            double d = std::get<double>(v_);
            // NaN and both zeros are false; any other number, Infinity included, is true.
            return d != 0.0 && !std::isnan(d);
        }
        case Type::String:
            return !std::get<std::string>(v_).empty();
        // Arrays, Dates and Objects are true even when empty, unlike the empty String.
        default:
            return true;
    }
}

double Value::toNumber() const {
    switch (type()) {
        case Type::Undefined:
            return std::numeric_limits<double>::quiet_NaN();
        case Type::Null:
            return 0.0;
        case Type::Boolean:
            return std::get<bool>(v_) ? 1.0 : 0.0;
        case Type::Int:
            return std::get<std::int32_t>(v_);
        case Type::Uint:
            return std::get<std::uint32_t>(v_);
        case Type::Number:
            return std::get<double>(v_);
        case Type::String:
            return stringToNumber(std::get<std::string>(v_));
        case Type::Date:
            return std::get<std::shared_ptr<DateData>>(v_)->time;
        case Type::Array:
            // An Array converts through its joined text: [] gives "" and so 0, [7] gives 7, and
            // [1,2] gives "1,2" and so NaN.
            return stringToNumber(joinElements());
        case Type::Object:
            return std::numeric_limits<double>::quiet_NaN();
    }
    return 0.0;
}

std::int32_t Value::toInt() const {
    // An int is returned directly, without a round trip through double.
    if (type() == Type::Int)
        return std::get<std::int32_t>(v_);
    return toInt32(toNumber());
}

std::uint32_t Value::toUint() const {
    if (type() == Type::Uint)
        return std::get<std::uint32_t>(v_);
    return toUint32(toNumber());
}

std::string Value::joinElements() const {
    // An array that contains itself prints as empty where it recurs, instead of looping.
    thread_local std::set<const ArrayData*> joining;
    const ArrayData* data = arrayData();
    if (!data || joining.count(data))
        return "";
    joining.insert(data);
    std::string out;
    try {
        for (std::size_t i = 0; i < data->elements.size(); ++i) {
            if (i)
                out += ',';
            const Value& e = data->elements[i];
            // undefined and null elements add nothing between the commas: [1,null,2] gives "1,,2".
            if (!e.isNullish())
                out += e.toString();
        }
    } catch (...) {
        // The mark is removed on the exceptional path as well, so a throw from a nested toString
        // does not leave this array printing as empty afterwards.
        joining.erase(data);
        throw;
    }
    joining.erase(data);
    return out;
}

std::string Value::toString() const {
    switch (type()) {
        case Type::Undefined:
            return "undefined";
        case Type::Null:
            return "null";
        case Type::Boolean:
            return std::get<bool>(v_) ? "true" : "false";
        case Type::Int:
            return std::to_string(std::get<std::int32_t>(v_));
        case Type::Uint:
            return std::to_string(std::get<std::uint32_t>(v_));
        case Type::Number:
            return numberToString(std::get<double>(v_));
        case Type::String:
            return std::get<std::string>(v_);
        case Type::Array:
            return joinElements();
        case Type::Date:
            return dateToString(dateTime());
        case Type::Object:
            // Objects print only the last segment of their class, so "com.example.Score" gives
            // "[object Score]".
            return std::string("[object ").append(shortClassName(objectData()->className)) + "]";
    }
    return "";
}

bool Value::asBoolean() const {
    if (!isBoolean())
        throw TypeError("expected a Boolean, got " + className());
    return std::get<bool>(v_);
}

const std::string& Value::asString() const {
    if (!isString())
        throw TypeError("expected a String, got " + className());
    return std::get<std::string>(v_);
}

double Value::dateTime() const {
    if (!isDate())
        throw TypeError("expected a Date, got " + className());
    return std::get<std::shared_ptr<DateData>>(v_)->time;
}

std::string Value::className() const {
    if (auto* a = arrayData())
        return a->className;
    if (auto* o = objectData())
        return o->className;
    // Primitives fall back on their type's name, so the TypeError messages above read, for
    // example, "expected a String, got int".
    return typeName(type());
}

std::size_t Value::length() const {
    auto* a = arrayData();
    return a ? a->elements.size() : 0;
}

Value Value::at(std::size_t index) const {
    auto* a = arrayData();
    if (!a || index >= a->elements.size())
        return Value();
    return a->elements[index];
}

void Value::setAt(std::size_t index, Value element) {
    auto* a = arrayData();
    if (!a)
        throw TypeError("cannot set an element of " + className());
    if (index >= a->elements.size())
        a->elements.resize(index + 1);
    a->elements[index] = std::move(element);
}

void Value::push(Value element) {
    auto* a = arrayData();
    if (!a)
        throw TypeError("cannot push onto " + className());
    a->elements.push_back(std::move(element));
}

void Value::resize(std::size_t length) {
    auto* a = arrayData();
    if (!a)
        throw TypeError("cannot set the length of " + className());
    a->elements.resize(length);
}

const std::vector<Value>& Value::elements() const {
    // A function-local static empty vector lets non-Arrays return a reference without allocating
    // anything.
    static const std::vector<Value> none;
    auto* a = arrayData();
    return a ? a->elements : none;
}

Value Value::get(const std::string& name) const {
    auto* o = objectData();
    if (!o)
        return Value();
    auto it = o->properties.find(name);
    return it == o->properties.end() ? Value() : it->second;
}

void Value::set(const std::string& name, Value value) {
    auto* o = objectData();
    if (!o)
        throw TypeError("cannot create property " + name + " on " + className());
    // operator[] creates or overwrites the entry, so set() replaces any value already stored under
    // that name.
    o->properties[name] = std::move(value);
}

bool Value::has(const std::string& name) const {
    auto* o = objectData();
    // For a map, count is 0 or 1, and it is converted to bool here.
    return o && o->properties.count(name);
}

bool Value::remove(const std::string& name) {
    auto* o = objectData();
    return o && o->properties.erase(name);
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> out;
    if (auto* o = objectData()) {
        for (const auto& [key, value] : o->properties)
            out.push_back(key);
    }
    return out;
}

const void* Value::identity() const {
    // Returns the shared block's address, not the Value's, so every copy of one Array gives the
    // same identity.
    if (auto* a = arrayData())
        return a;
    if (auto* o = objectData())
        return o;
    if (auto* d = std::get_if<std::shared_ptr<DateData>>(&v_))
        return d->get();
    return nullptr;
}

bool Value::sameObject(const Value& other) const {
    // Differing types return false before any pointers are compared, so an Array never matches an
    // Object.
    if (type() != other.type())
        return false;
    switch (type()) {
        case Type::Array:
            return arrayData() == other.arrayData();
        case Type::Object:
            return objectData() == other.objectData();
        case Type::Date:
            return std::get<std::shared_ptr<DateData>>(v_) ==
                   std::get<std::shared_ptr<DateData>>(other.v_);
        default:
            return false;
    }
}

bool Value::strictEquals(const Value& other) const {
    if (isNumber() && other.isNumber())
        return toNumber() == other.toNumber();
    if (type() != other.type())
        return false;
    switch (type()) {
        case Type::Undefined:
        case Type::Null:
            return true;
        case Type::Boolean:
            return std::get<bool>(v_) == std::get<bool>(other.v_);
        case Type::String:
            return std::get<std::string>(v_) == std::get<std::string>(other.v_);
        default:
            return sameObject(other);
    }
}

bool Value::looseEquals(const Value& other) const {
    // undefined == null is true, but neither equals 0, false or "".
    if (isNullish() || other.isNullish())
        return isNullish() && other.isNullish();
    bool shared = isArray() || isDate() || isObject();
    bool otherShared = other.isArray() || other.isDate() || other.isObject();
    // Two shared values compare by identity only, never by contents, so two separately built [1]
    // arrays are not equal.
    if (shared && otherShared)
        return sameObject(other);
    if (type() == other.type() || (isNumber() && other.isNumber()))
        return strictEquals(other);
    // A Boolean becomes 0 or 1 and the comparison starts again: true == "1" becomes 1 == "1",
    // which then compares as numbers and is true.
    if (isBoolean())
        return Value(toNumber()).looseEquals(other);
    if (other.isBoolean())
        return looseEquals(Value(other.toNumber()));
    // A shared value compared with a primitive becomes its string: [5] == 5 becomes "5" == 5,
    // which then compares as numbers.
    if (shared)
        return Value(toString()).looseEquals(other);
    if (otherShared)
        return looseEquals(Value(other.toString()));
    // One number, one String: compared as numbers.
    return toNumber() == other.toNumber();
}

bool Value::deepEquals(const Value& other) const {
    std::vector<std::pair<const void*, const void*>> seen;
    return deepEqualsImpl(other, seen);
}

bool Value::deepEqualsImpl(const Value& other,
                           std::vector<std::pair<const void*, const void*>>& seen) const {
    // Unlike strictEquals, the types must match exactly, so int 1 and Number 1 differ.
    if (type() != other.type())
        return false;
    switch (type()) {
        case Type::Undefined:
        case Type::Null:
            return true;
        case Type::Boolean:
            return std::get<bool>(v_) == std::get<bool>(other.v_);
        case Type::Int:
            return std::get<std::int32_t>(v_) == std::get<std::int32_t>(other.v_);
        case Type::Uint:
            return std::get<std::uint32_t>(v_) == std::get<std::uint32_t>(other.v_);
        case Type::Number: {
            double a = std::get<double>(v_), b = std::get<double>(other.v_);
            // Bitwise-exact, so that -0 and 0 differ and NaN matches NaN.
            return (std::isnan(a) && std::isnan(b)) ||
                   (a == b && std::signbit(a) == std::signbit(b));
        }
        case Type::String:
            return std::get<std::string>(v_) == std::get<std::string>(other.v_);
        case Type::Date: {
            double a = dateTime(), b = other.dateTime();
            // Two invalid Dates count as equal here, although strictEquals compares Dates by
            // identity.
            return a == b || (std::isnan(a) && std::isnan(b));
        }
        default:
            break;
    }
    // The same block is equal to itself without a walk, which also covers a value compared with
    // itself.
    if (sameObject(other))
        return true;
    // Only Arrays and Objects reach this point, because every other type returned in the switch
    // above.
    const void* a = isArray() ? static_cast<const void*>(arrayData()) : objectData();
    const void* b = isArray() ? static_cast<const void*>(other.arrayData()) : other.objectData();
    // A pair already under comparison is assumed equal, so that cyclic values terminate.
    if (std::find(seen.begin(), seen.end(), std::make_pair(a, b)) != seen.end())
        return true;
    // The pair is never removed from seen, so meeting the same pair again later in the walk counts
    // as equal without comparing it twice.
    seen.emplace_back(a, b);
    if (isArray()) {
        const ArrayData& x = *arrayData();
        const ArrayData& y = *other.arrayData();
        // Class names must match, so an "Array" and a "Vector.<int>" with the same elements
        // differ.
        if (x.className != y.className || x.elements.size() != y.elements.size())
            return false;
        for (std::size_t i = 0; i < x.elements.size(); ++i) {
            if (!x.elements[i].deepEqualsImpl(y.elements[i], seen))
                return false;
        }
        return true;
    }
    const ObjectData& x = *objectData();
    const ObjectData& y = *other.objectData();
    if (x.className != y.className || x.properties.size() != y.properties.size())
        return false;
    // The sizes are equal and both maps are sorted, so walking them in step pairs keys by
    // position, and any mismatch in names means the key sets differ.
    for (auto i = x.properties.begin(), j = y.properties.begin(); i != x.properties.end();
         ++i, ++j) {
        if (i->first != j->first || !i->second.deepEqualsImpl(j->second, seen))
            return false;
    }
    return true;
}

std::string Value::debugString() const {
    // Holds the containers this thread is printing at the moment; a container met again inside
    // itself prints as "<cycle>".
    thread_local std::set<const void*> printing;
    switch (type()) {
        case Type::Undefined:
        case Type::Null:
        case Type::Boolean:
            return toString();
        case Type::Int:
            // The suffixes show the exact numeric type: int 1 prints "1i", uint 1 prints "1u", and
            // Number 1 prints just "1".
            return toString() + "i";
        case Type::Uint:
            return toString() + "u";
        case Type::Number:
            return toString();
        case Type::String:
            return quoted(std::get<std::string>(v_));
        case Type::Date:
            return std::string("Date(").append(numberToString(dateTime())) + ")";
        default:
            break;
    }
    const void* key = isArray() ? static_cast<const void*>(arrayData()) : objectData();
    if (printing.count(key))
        return "<cycle>";
    printing.insert(key);
    std::string out;
    if (isArray()) {
        // The class prefix appears only for a non-default class, for example Vector.<int>[1i,2i].
        if (className() != "Array")
            out += className();
        out += "[";
        for (std::size_t i = 0; i < length(); ++i) {
            if (i)
                out += ",";
            out += at(i).debugString();
        }
        out += "]";
    } else {
        if (className() != "Object")
            out += className();
        out += "{";
        bool first = true;
        for (const auto& [k, v] : objectData()->properties) {
            if (!first)
                out += ",";
            out.append(quoted(k)).append(":").append(v.debugString());
            first = false;
        }
        out += "}";
    }
    printing.erase(key);
    return out;
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
    return out << value.debugString();
}

}  // namespace rt

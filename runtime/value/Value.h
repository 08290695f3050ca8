#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rt {

// A value whose shape is known only at run time: a local store's data, the arguments and results
// of native extension functions, signal payloads. It behaves like a value of the scripting
// language the game was written in:
//   - primitives (undefined, null, Boolean, int, uint, Number, String) are copied;
//   - Arrays, Dates and Objects are shared: a copy of the Value is the same object, and a change
//     made through one copy is seen through every other;
//   - an Array or an Object carries a class name ("Array", "Object", "Vector.<T>", or a record
//     class such as "com.example.Score"); an Object has named properties;
//   - a missing property or element reads as undefined;
//   - conversions and equality follow the language's rules (see the member comments).
// Shared objects are reference counted: an Array or Object that contains itself is freed only
// once that cycle is broken. A Value is not thread-safe: use it on one thread at a time.
class Value {
  public:
    enum class Type { Undefined, Null, Boolean, Int, Uint, Number, String, Array, Date, Object };

    Value() = default;  // undefined
    Value(std::nullptr_t) : v_(nullptr) {}
    Value(bool b) : v_(b) {}
    Value(std::int32_t i) : v_(i) {}
    Value(std::uint32_t u) : v_(u) {}
    Value(double d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}

    static Value undefined() { return Value(); }
    static Value null() { return Value(nullptr); }
    // A new Array (or typed vector, by class name) holding the given elements.
    static Value array(std::vector<Value> elements = {}, std::string className = "Array");
    // A new Object of the given class with no properties.
    static Value object(std::string className = "Object");
    // A new Date at the given time, in milliseconds since 1970-01-01 00:00 UTC (NaN: invalid).
    static Value date(double msSinceEpoch);

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    // Undefined or null: the values the game tests as "absent".
    bool isNullish() const { return isUndefined() || isNull(); }
    bool isBoolean() const { return type() == Type::Boolean; }
    // int, uint or Number.
    bool isNumber() const;
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isDate() const { return type() == Type::Date; }
    bool isObject() const { return type() == Type::Object; }

    // Conversions of the language. toBoolean: undefined, null, false, 0, NaN and "" are false,
    // everything else true. toNumber: undefined NaN, null 0, Booleans 0/1, Strings as numbers
    // ("" 0, " 12 " 12, "abc" NaN), Dates their time, Arrays through their text, Objects NaN.
    // toInt/toUint truncate towards zero and wrap modulo 2^32. toString: numbers as the language
    // prints them (1, 0.5, 1e+21, NaN), Arrays as their elements joined by "," (undefined and
    // null elements empty), Objects as "[object ClassName]".
    bool toBoolean() const;
    double toNumber() const;
    std::int32_t toInt() const;
    std::uint32_t toUint() const;
    std::string toString() const;

    // Exact contents; each throws the runtime's TypeError when the value is of another type.
    bool asBoolean() const;
    const std::string& asString() const;
    double dateTime() const;

    // The class name: "Array"/"Object"/a record class for shared values; "Boolean", "int", "uint",
    // "Number", "String" for primitives; "null" and "void" for null and undefined.
    std::string className() const;

    // Arrays. length() is 0 and at() undefined for anything that is not an Array; setAt() grows
    // the array with undefined elements; setAt(), push() and resize() throw TypeError on a value
    // that is not an Array.
    std::size_t length() const;
    Value at(std::size_t index) const;
    void setAt(std::size_t index, Value element);
    void push(Value element);
    void resize(std::size_t length);
    const std::vector<Value>& elements() const;

    // Objects. get() gives undefined for a missing property or a value that is not an Object;
    // set() throws TypeError on a value that is not an Object. keys() are in sorted order.
    Value get(const std::string& name) const;
    void set(const std::string& name, Value value);
    bool has(const std::string& name) const;
    bool remove(const std::string& name);
    std::vector<std::string> keys() const;

    // The address of the shared object behind an Array, Date or Object, null for primitives:
    // identifies the object, e.g. to find cycles.
    const void* identity() const;
    // The same shared object (Array, Date or Object); false for primitives.
    bool sameObject(const Value& other) const;
    // "==": undefined == null, numbers of any kind compare by value, a String or Boolean is
    // compared with a number as a number, objects by identity, NaN equals nothing.
    bool looseEquals(const Value& other) const;
    // "===": no conversions, but int, uint and Number are one type; undefined !== null.
    bool strictEquals(const Value& other) const;
    // Structural equality with exact types (int 1 is not Number 1), same class names, NaN equal
    // to NaN: what a round trip through storage must preserve.
    bool deepEquals(const Value& other) const;

    // A readable rendering for logs and test failures, e.g. {"a":[1,true,"x"]} with types.
    std::string debugString() const;

  private:
    struct ArrayData;
    struct DateData;
    struct ObjectData;
    struct Undefined {};

    using Variant = std::variant<Undefined, std::nullptr_t, bool, std::int32_t, std::uint32_t,
                                 double, std::string, std::shared_ptr<ArrayData>,
                                 std::shared_ptr<DateData>, std::shared_ptr<ObjectData>>;

    ArrayData* arrayData() const;
    ObjectData* objectData() const;
    std::string joinElements() const;
    bool deepEqualsImpl(const Value& other,
                        std::vector<std::pair<const void*, const void*>>& seen) const;

    Variant v_;
};

std::ostream& operator<<(std::ostream& out, const Value& value);

}  // namespace rt

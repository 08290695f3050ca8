// The object functions of the native-extension interface: conversions between object handles
// and runtime values, properties and arrays. Registration and status reports are in
// ExtensionContext.cpp. No function lets an exception cross into native code.

#include "runtime/extension/NativeExtension.h"

#include <cmath>
#include <new>
#include <string>

#include "runtime/core/Errors.h"
#include "runtime/extension/ObjectHandles.h"
#include "runtime/extension/RecordClasses.h"

namespace {

using rt::ObjectHandles;
using rt::Value;

// Runs work, turning the runtime's errors into result codes.
template <class F>
FREResult guarded(F&& work) {
    // Catches std::bad_alloc before the catch-all so that running out of memory reports
    // FRE_INSUFFICIENT_MEMORY instead of FRE_SCRIPT_ERROR; any other exception, runtime errors
    // included, becomes FRE_SCRIPT_ERROR.
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return FRE_INSUFFICIENT_MEMORY;
    } catch (...) {
        return FRE_SCRIPT_ERROR;
    }
}

// Looks up a handle that must name a value (not null).
FREResult valueOf(FREObject handle, Value*& value) {
    // A NULL handle passes lookup as the runtime's null with FRE_OK, so the readers here turn that
    // case into FRE_TYPE_MISMATCH; lookup's own codes (wrong thread, invalid object) pass through
    // unchanged.
    FREResult result = ObjectHandles::lookup(handle, value);
    if (result == FRE_OK && !value)
        return FRE_TYPE_MISMATCH;
    return result;
}

// A whole number within [lo, hi], as the int and uint readers accept it.
FREResult wholeNumber(FREObject object, double lo, double hi, double& out) {
    Value* value = nullptr;
    if (FREResult r = valueOf(object, value); r != FRE_OK)
        return r;
    if (!value->isNumber())
        return FRE_TYPE_MISMATCH;
    double d = value->toNumber();
    // Rejects fractions, out-of-range values and NaN, whose trunc compares unequal to itself. For
    // example, 3.5 truncates to 3 and fails, -1 is below the uint lower bound 0, and an infinity
    // passes the first test but exceeds hi. Both bounds are exact in a double, so the caller's
    // cast of a passing value is exact.
    if (std::trunc(d) != d || d < lo || d > hi)
        return FRE_TYPE_MISMATCH;
    out = d;
    return FRE_OK;
}

// A null output pointer is reported before the thread check; make runs under guarded because
// appending to the arena can throw bad_alloc.
FREResult newObject(Value value, FREObject* object) {
    if (!object)
        return FRE_INVALID_ARGUMENT;
    if (!ObjectHandles::active())
        return FRE_WRONG_THREAD;
    return guarded([&] {
        *object = ObjectHandles::make(std::move(value));
        return FRE_OK;
    });
}

void clear(FREObject* thrownException) {
    if (thrownException)
        *thrownException = nullptr;
}

// Whether element may be stored in an array of the given class.
bool fitsArray(const Value& array, const Value& element) {
    std::string elementClass = rt::RecordClasses::vectorElementClass(array.className());
    // A plain Array (no element class) takes anything, and null or undefined fits every vector;
    // otherwise the element's class must be the element class or derive from it, e.g. a pkg.B
    // whose base is pkg.A fits Vector.<pkg.A>.
    if (elementClass.empty() || element.isNullish())
        return true;
    return rt::RecordClasses::derivesFrom(element.className(), elementClass);
}

}  // namespace

extern "C" {

FREResult FREGetObjectAsUTF8(FREObject object, uint32_t* length, const uint8_t** value) {
    if (!length || !value)
        return FRE_INVALID_ARGUMENT;
    Value* v = nullptr;
    if (FREResult r = valueOf(object, v); r != FRE_OK)
        return r;
    if (!v->isString())
        return FRE_TYPE_MISMATCH;
    // The pointer goes into the string held in the handle's arena slot; the arena is a std::deque,
    // whose elements stay in place as handles are appended, so the pointer stays valid until the
    // native call's frame closes. The length counts bytes, not characters.
    const std::string& text = v->asString();
    *length = static_cast<uint32_t>(text.size());
    *value = reinterpret_cast<const uint8_t*>(text.c_str());
    return FRE_OK;
}

FREResult FREGetObjectAsInt32(FREObject object, int32_t* value) {
    if (!value)
        return FRE_INVALID_ARGUMENT;
    double d = 0;
    if (FREResult r = wholeNumber(object, -2147483648.0, 2147483647.0, d); r != FRE_OK)
        return r;
    *value = static_cast<int32_t>(d);
    return FRE_OK;
}

FREResult FREGetObjectAsUint32(FREObject object, uint32_t* value) {
    if (!value)
        return FRE_INVALID_ARGUMENT;
    double d = 0;
    if (FREResult r = wholeNumber(object, 0.0, 4294967295.0, d); r != FRE_OK)
        return r;
    *value = static_cast<uint32_t>(d);
    return FRE_OK;
}

FREResult FREGetObjectAsDouble(FREObject object, double* value) {
    if (!value)
        return FRE_INVALID_ARGUMENT;
    Value* v = nullptr;
    if (FREResult r = valueOf(object, v); r != FRE_OK)
        return r;
    if (!v->isNumber())
        return FRE_TYPE_MISMATCH;
    *value = v->toNumber();
    return FRE_OK;
}

FREResult FREGetObjectAsBool(FREObject object, uint32_t* value) {
    if (!value)
        return FRE_INVALID_ARGUMENT;
    Value* v = nullptr;
    if (FREResult r = valueOf(object, v); r != FRE_OK)
        return r;
    if (!v->isBoolean())
        return FRE_TYPE_MISMATCH;
    *value = v->asBoolean() ? 1 : 0;
    return FRE_OK;
}

FREResult FRENewObjectFromUTF8(uint32_t length, const uint8_t* value, FREObject* object) {
    if (!value)
        return FRE_INVALID_ARGUMENT;
    // The length is taken as given, so the bytes need no terminating NUL and embedded NULs are
    // kept; a length of 0 with a non-null pointer gives the empty string.
    return newObject(Value(std::string(reinterpret_cast<const char*>(value), length)), object);
}

FREResult FRENewObjectFromInt32(int32_t value, FREObject* object) {
    return newObject(Value(value), object);
}

FREResult FRENewObjectFromUint32(uint32_t value, FREObject* object) {
    return newObject(Value(value), object);
}

FREResult FRENewObjectFromDouble(double value, FREObject* object) {
    return newObject(Value(value), object);
}

FREResult FRENewObjectFromBool(uint32_t value, FREObject* object) {
    // Any nonzero value is true, e.g. 2 gives true.
    return newObject(Value(value != 0), object);
}

FREResult FRENewObject(const uint8_t* className, uint32_t /*argc*/, FREObject /*argv*/[],
                       FREObject* object, FREObject* thrownException) {
    // Cleared first so that the caller finds it NULL even when an argument check returns early.
    clear(thrownException);
    if (!className || !object)
        return FRE_INVALID_ARGUMENT;
    if (!ObjectHandles::active())
        return FRE_WRONG_THREAD;
    std::string name = reinterpret_cast<const char*>(className);
    // Checked before construct so that an unknown name answers FRE_NO_SUCH_NAME; a vector name
    // counts as defined when its element class is, e.g. Vector.<pkg.A> with pkg.A defined yields
    // an empty array of that class.
    if (!rt::RecordClasses::isDefined(name))
        return FRE_NO_SUCH_NAME;
    // Records and the built-in classes made here take no constructor arguments.
    return newObject(rt::RecordClasses::construct(name), object);
}

FREResult FREGetObjectProperty(FREObject object, const uint8_t* propertyName,
                               FREObject* propertyValue, FREObject* thrownException) {
    clear(thrownException);
    if (!propertyName || !propertyValue)
        return FRE_INVALID_ARGUMENT;
    Value* v = nullptr;
    if (FREResult r = valueOf(object, v); r != FRE_OK)
        return r;
    std::string name = reinterpret_cast<const char*>(propertyName);
    return guarded([&] {
        // A date's time and an array's length are answered before the general object case; for any
        // other object, a record must already have the field, while a plain Object (class name
        // exactly Object) is read for any name.
        if (v->isDate() && name == "time") {
            *propertyValue = ObjectHandles::make(Value(v->dateTime()));
        } else if (v->isArray() && name == "length") {
            *propertyValue = ObjectHandles::make(Value(static_cast<uint32_t>(v->length())));
        } else if (v->isObject()) {
            if (v->className() != "Object" && !v->has(name))
                return FRE_NO_SUCH_NAME;
            *propertyValue = ObjectHandles::make(v->get(name));
        } else {
            return FRE_TYPE_MISMATCH;
        }
        return FRE_OK;
    });
}

FREResult FRESetObjectProperty(FREObject object, const uint8_t* propertyName,
                               FREObject propertyValue, FREObject* thrownException) {
    clear(thrownException);
    if (!propertyName)
        return FRE_INVALID_ARGUMENT;
    Value* target = nullptr;
    if (FREResult r = valueOf(object, target); r != FRE_OK)
        return r;
    Value* given = nullptr;
    // Plain lookup rather than valueOf, because a NULL handle is a legitimate value here and is
    // stored as the runtime's null.
    if (FREResult r = ObjectHandles::lookup(propertyValue, given); r != FRE_OK)
        return r;
    Value value = given ? *given : Value::null();
    std::string name = reinterpret_cast<const char*>(propertyName);
    return guarded([&] {
        if (target->isDate() && name == "time") {
            // A date's time accepts only a number; anything else, null included, gives
            // FRE_TYPE_MISMATCH.
            if (!value.isNumber())
                return FRE_TYPE_MISMATCH;
            // Dates are immutable values: the handle is pointed at the new time.
            *target = Value::date(value.toNumber());
        } else if (target->isObject()) {
            // A record has a fixed set of fields; only plain objects take new properties.
            if (target->className() != "Object" && !target->has(name))
                return FRE_NO_SUCH_NAME;
            // Reached for a plain Object with any name, or for a record field that already exists,
            // so a record never gains a field here.
            target->set(name, std::move(value));
        } else {
            return FRE_TYPE_MISMATCH;
        }
        return FRE_OK;
    });
}

FREResult FREGetArrayLength(FREObject arrayOrVector, uint32_t* length) {
    if (!length)
        return FRE_INVALID_ARGUMENT;
    Value* v = nullptr;
    if (FREResult r = valueOf(arrayOrVector, v); r != FRE_OK)
        return r;
    if (!v->isArray())
        return FRE_TYPE_MISMATCH;
    *length = static_cast<uint32_t>(v->length());
    return FRE_OK;
}

FREResult FRESetArrayLength(FREObject arrayOrVector, uint32_t length) {
    Value* v = nullptr;
    if (FREResult r = valueOf(arrayOrVector, v); r != FRE_OK)
        return r;
    if (!v->isArray())
        return FRE_TYPE_MISMATCH;
    return guarded([&] {
        // Resizing can allocate, so it runs under guarded.
        v->resize(length);
        return FRE_OK;
    });
}

FREResult FREGetArrayElementAt(FREObject arrayOrVector, uint32_t index, FREObject* value) {
    if (!value)
        return FRE_INVALID_ARGUMENT;
    Value* v = nullptr;
    if (FREResult r = valueOf(arrayOrVector, v); r != FRE_OK)
        return r;
    if (!v->isArray())
        return FRE_TYPE_MISMATCH;
    return guarded([&] {
        *value = ObjectHandles::make(v->at(index));
        return FRE_OK;
    });
}

FREResult FRESetArrayElementAt(FREObject arrayOrVector, uint32_t index, FREObject value) {
    Value* v = nullptr;
    if (FREResult r = valueOf(arrayOrVector, v); r != FRE_OK)
        return r;
    if (!v->isArray())
        return FRE_TYPE_MISMATCH;
    Value* given = nullptr;
    if (FREResult r = ObjectHandles::lookup(value, given); r != FRE_OK)
        return r;
    // A NULL handle stores the runtime's null, which fitsArray accepts for every array class.
    Value element = given ? *given : Value::null();
    if (!fitsArray(*v, element))
        return FRE_TYPE_MISMATCH;
    // A typed vector has no holes: it may grow by one element at a time.
    bool typed = !rt::RecordClasses::vectorElementClass(v->className()).empty();
    // Example: a typed vector of length 3 accepts index 3, which appends, but index 4 gives
    // FRE_INVALID_ARGUMENT; a plain Array is not limited by this check.
    if (typed && index > v->length())
        return FRE_INVALID_ARGUMENT;
    return guarded([&] {
        v->setAt(index, std::move(element));
        return FRE_OK;
    });
}

}  // extern "C"

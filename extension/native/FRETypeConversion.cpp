/*
 * Wraps the runtime's object interface in helpers that make strings, booleans, integers and Dates,
 * set them as named properties, and read strings back. Each property setter first makes the value
 * object, then assigns it through setProperty, and stops at the first result code that is not
 * FRE_OK. The new* helpers ignore the result code and return whatever the out pointer holds after
 * the call; it starts as null.
 */
#include "extension/native/FRETypeConversion.h"

namespace ext::native {

namespace {

// The interface takes names and text as uint8_t pointers; this only reinterprets the pointer and
// copies nothing.
const uint8_t* u8(const char* text) {
    return reinterpret_cast<const uint8_t*>(text);
}

FREResult setProperty(FREObject object, const char* propertyName, FREObject value) {
    return FRESetObjectProperty(object, u8(propertyName), value, nullptr);
}

}  // namespace

FREResult FREGetObjectAsString(FREObject object, std::string& text) {
    uint32_t length = 0;
    const uint8_t* bytes = nullptr;
    if (FREResult r = FREGetObjectAsUTF8(object, &length, &bytes); r != FRE_OK)
        return r;
    // Copies exactly `length` bytes, so the result does not depend on a terminator, and zero bytes
    // inside the text are kept.
    text.assign(reinterpret_cast<const char*>(bytes), length);
    return FRE_OK;
}

FREResult FRENewObjectFromDate(Date date, FREObject* object) {
    FREObject made = nullptr;
    // A Date made with no arguments, whose "time" is set below; on any failure `*object` is left
    // as it was.
    if (FREResult r = FRENewObject(u8("Date"), 0, nullptr, &made, nullptr); r != FRE_OK)
        return r;
    // Example: a time point 1.5 s after the epoch gives ms = 1500.0, and the double keeps any
    // fraction of a millisecond.
    const double ms = std::chrono::duration<double, std::milli>(date.time_since_epoch()).count();
    FREObject time = nullptr;
    if (FREResult r = FRENewObjectFromDouble(ms, &time); r != FRE_OK)
        return r;
    if (FREResult r = setProperty(made, "time", time); r != FRE_OK)
        return r;
    *object = made;
    return FRE_OK;
}

FREResult FRESetObjectPropertyString(FREObject object, const char* propertyName,
                                     std::optional<std::string_view> text) {
    if (!text)
        return FRE_INVALID_ARGUMENT;
    // The length is the UTF-8 byte count, so text beyond ASCII arrives whole.
    FREObject value = nullptr;
    if (FREResult r =
            FRENewObjectFromUTF8(static_cast<uint32_t>(text->size()), u8(text->data()), &value);
        r != FRE_OK)
        return r;
    return setProperty(object, propertyName, value);
}

FREResult FRESetObjectPropertyBool(FREObject object, const char* propertyName, bool value) {
    FREObject made = nullptr;
    // The interface takes the flag as an integer, so true becomes 1 and false becomes 0.
    if (FREResult r = FRENewObjectFromBool(value ? 1 : 0, &made); r != FRE_OK)
        return r;
    return setProperty(object, propertyName, made);
}

FREResult FRESetObjectPropertyInt(FREObject object, const char* propertyName, std::int32_t value) {
    FREObject made = nullptr;
    if (FREResult r = FRENewObjectFromInt32(value, &made); r != FRE_OK)
        return r;
    return setProperty(object, propertyName, made);
}

FREResult FRESetObjectPropertyDate(FREObject object, const char* propertyName, Date date) {
    FREObject made = nullptr;
    if (FREResult r = FRENewObjectFromDate(date, &made); r != FRE_OK)
        return r;
    return setProperty(object, propertyName, made);
}

std::optional<std::string> readString(FREObject object) {
    std::string text;
    if (FREGetObjectAsString(object, text) != FRE_OK)
        return std::nullopt;
    return text;
}

FREObject newString(std::string_view text) {
    FREObject made = nullptr;
    // The result code is dropped; a failed call leaves `made` null unless the runtime wrote to it.
    FRENewObjectFromUTF8(static_cast<uint32_t>(text.size()), u8(text.data()), &made);
    return made;
}

FREObject newBool(bool value) {
    FREObject made = nullptr;
    FRENewObjectFromBool(value ? 1 : 0, &made);
    return made;
}

FREObject newUint(std::uint32_t value) {
    FREObject made = nullptr;
    FRENewObjectFromUint32(value, &made);
    return made;
}

}  // namespace ext::native

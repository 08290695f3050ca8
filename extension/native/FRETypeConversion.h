#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/extension/NativeExtension.h"

namespace ext::native {

// Helpers that build and read runtime objects for the native functions. Each answers the
// interface's result code: FRE_OK, or the code of the first call that failed (it stops there).
// Like the interface itself they work only inside a native function call.

using Date = std::chrono::system_clock::time_point;

// Reads the object as UTF-8 text (a copy that outlives the call).
FREResult FREGetObjectAsString(FREObject object, std::string& text);
// A runtime Date whose "time" is the date's milliseconds since 1970-01-01 00:00 UTC.
FREResult FRENewObjectFromDate(Date date, FREObject* object);
// Sets the property to a String of the whole text; no text at all is FRE_INVALID_ARGUMENT and
// sets nothing.
FREResult FRESetObjectPropertyString(FREObject object, const char* propertyName,
                                     std::optional<std::string_view> text);
FREResult FRESetObjectPropertyBool(FREObject object, const char* propertyName, bool value);
FREResult FRESetObjectPropertyInt(FREObject object, const char* propertyName, std::int32_t value);
FREResult FRESetObjectPropertyDate(FREObject object, const char* propertyName, Date date);

// The argument as text, or nothing when it cannot be read as a string (null included).
std::optional<std::string> readString(FREObject object);
// Results for a native function to answer (null when the runtime refuses to make one).
FREObject newString(std::string_view text);
FREObject newBool(bool value);
FREObject newUint(std::uint32_t value);

}  // namespace ext::native

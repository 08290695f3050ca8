#pragma once

#include <optional>
#include <string>

#include "runtime/extension/RecordClasses.h"
#include "runtime/value/Value.h"

namespace ext::records {

// Field readers for records built by native code: each field is coerced to its declared type
// the way an assignment to a typed field does it (null String fields read as "").
inline std::string text(const rt::Value& record, const char* field) {
    rt::Value v = record.get(field);
    return v.isNullish() ? std::string() : v.toString();
}

inline std::int32_t integer(const rt::Value& record, const char* field) {
    return record.get(field).toInt();
}

inline bool boolean(const rt::Value& record, const char* field) {
    return record.get(field).toBoolean();
}

// True when the value is a record of the class (or a subclass): the "as" test of the language.
inline bool isA(const rt::Value& value, const char* className) {
    return value.isObject() && rt::RecordClasses::derivesFrom(value.className(), className);
}

}  // namespace ext::records

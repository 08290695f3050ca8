/*
 * Registers a factory for GCScore records and reads one back into the struct, nesting a GCPlayer
 * conversion for its player field.
 */
#include "extension/facade/GCScore.h"

#include "extension/facade/RecordFields.h"
#include "runtime/core/Trace.h"

namespace ext {

void GCScore::dummy() {
    rt::trace("GCScore dummy()");
}

void GCScore::define() {
    rt::RecordClasses::define(CLASS_NAME, [] {
        rt::Value v = rt::Value::object(CLASS_NAME);
        v.set("category", rt::Value::null());
        v.set("value", 0);
        v.set("formattedValue", rt::Value::null());
        v.set("date", rt::Value::null());
        v.set("player", rt::Value::null());
        v.set("rank", 0);
        return v;
    });
}

std::shared_ptr<GCScore> GCScore::fromValue(const rt::Value& value) {
    if (!records::isA(value, CLASS_NAME))
        return nullptr;
    auto score = std::make_shared<GCScore>();
    score->category = records::text(value, "category");
    score->value = records::integer(value, "value");
    score->formattedValue = records::text(value, "formattedValue");
    // A date field that is not a date value, null included, leaves date empty instead of failing.
    if (rt::Value date = value.get("date"); date.isDate())
        score->date = date.dateTime();
    // A player field that is not a GCPlayer record gives a null player.
    score->player = GCPlayer::fromValue(value.get("player"));
    score->rank = records::integer(value, "rank");
    return score;
}

}  // namespace ext

/*
 * Registers a factory that lets the runtime build GCLeaderboard records by class name, with null
 * texts and lists and zero numbers, and turns such a record back into the struct. The field names
 * set in define are the ones fromValue reads, so a field added to one must be added to the other.
 */
#include "extension/facade/GCLeaderboard.h"

#include "extension/facade/RecordFields.h"
#include "runtime/core/Trace.h"

namespace ext {

void GCLeaderboard::dummy() {
    rt::trace("GCLeaderboard dummy()");
}

void GCLeaderboard::define() {
    rt::RecordClasses::define(CLASS_NAME, [] {
        rt::trace("GCLeaderboard()");
        rt::Value v = rt::Value::object(CLASS_NAME);
        v.set("timeScope", 0);
        v.set("playerScope", 0);
        v.set("category", rt::Value::null());
        v.set("title", rt::Value::null());
        v.set("rangeStart", 0);
        v.set("rangeLength", 0);
        v.set("scores", rt::Value::null());
        v.set("localPlayerScore", rt::Value::null());
        v.set("rangeMax", 0);
        return v;
    });
}

std::shared_ptr<GCLeaderboard> GCLeaderboard::fromValue(const rt::Value& value) {
    if (!records::isA(value, CLASS_NAME))
        return nullptr;
    auto board = std::make_shared<GCLeaderboard>();
    board->timeScope = records::integer(value, "timeScope");
    board->playerScope = records::integer(value, "playerScope");
    board->category = records::text(value, "category");
    board->title = records::text(value, "title");
    board->rangeStart = records::integer(value, "rangeStart");
    board->rangeLength = records::integer(value, "rangeLength");
    rt::Value scores = value.get("scores");
    // Each element goes through GCScore::fromValue, so an element that is not a GCScore record
    // becomes a null entry; the vector keeps the array's length.
    for (std::size_t i = 0; i < scores.length(); ++i) {
        board->scores.push_back(GCScore::fromValue(scores.at(i)));
    }
    board->localPlayerScore = GCScore::fromValue(value.get("localPlayerScore"));
    board->rangeMax = records::integer(value, "rangeMax");
    return board;
}

}  // namespace ext

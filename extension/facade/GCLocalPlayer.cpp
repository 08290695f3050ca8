/*
 * Registers a factory that builds GCLocalPlayer records with a null id and alias, and reads such a
 * record back into the struct, where a null id or alias becomes an empty string. A value of any
 * other class gives a null pointer.
 */
#include "extension/facade/GCLocalPlayer.h"

#include "extension/facade/RecordFields.h"
#include "runtime/core/Trace.h"

namespace ext {

void GCLocalPlayer::dummy() {
    rt::trace("GCLocalPlayer dummy()");
}

void GCLocalPlayer::define() {
    rt::RecordClasses::define(CLASS_NAME, [] {
        rt::Value v = rt::Value::object(CLASS_NAME);
        v.set("id", rt::Value::null());
        v.set("alias", rt::Value::null());
        return v;
    });
}

std::shared_ptr<GCLocalPlayer> GCLocalPlayer::fromValue(const rt::Value& value) {
    if (!records::isA(value, CLASS_NAME))
        return nullptr;
    auto player = std::make_shared<GCLocalPlayer>();
    player->id = records::text(value, "id");
    player->alias = records::text(value, "alias");
    return player;
}

}  // namespace ext

/*
 * Registers a factory for GCPlayer records with a null id and alias and isFriend false, and reads
 * a record back into the struct; null texts become empty strings. A value of any other class gives
 * a null pointer.
 */
#include "extension/facade/GCPlayer.h"

#include "extension/facade/RecordFields.h"
#include "runtime/core/Trace.h"

namespace ext {

void GCPlayer::dummy() {
    rt::trace("GCPlayer dummy()");
}

void GCPlayer::define() {
    rt::RecordClasses::define(CLASS_NAME, [] {
        rt::Value v = rt::Value::object(CLASS_NAME);
        v.set("id", rt::Value::null());
        v.set("alias", rt::Value::null());
        v.set("isFriend", false);
        return v;
    });
}

std::shared_ptr<GCPlayer> GCPlayer::fromValue(const rt::Value& value) {
    if (!records::isA(value, CLASS_NAME))
        return nullptr;
    auto player = std::make_shared<GCPlayer>();
    player->id = records::text(value, "id");
    player->alias = records::text(value, "alias");
    player->isFriend = records::boolean(value, "isFriend");
    return player;
}

}  // namespace ext

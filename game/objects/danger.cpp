/*
 * A fixed hazard whose art is a symbol or, for "emptycrash", a drawn circle of radius 25.5. Each
 * frame it tests the rider's hit point against its hit target's bounding box and reports a crash.
 */
#include "game/objects/danger.h"

#include <stdexcept>

#include "game/objects/outline.h"
#include "game/ride/PlayScreen.h"
#include "game/ride/biker.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"

namespace {

std::shared_ptr<rt::MovieClip> makeDangerSkin(const std::string& type) {
    if (type == "emptycrash")
        return outlineCircle(25.5);
    return rt::getDefinitionByName(type).create<rt::MovieClip>();
}

// Huts and lamps are hit only on their invisible child "hit"; other hazards on their whole art.
std::shared_ptr<rt::MovieClip> findTarget(const std::shared_ptr<rt::MovieClip>& skin,
                                          const std::string& type) {
    if (type != "hut1" && type != "hut2" && type != "light")
        return skin;
    auto hit = std::dynamic_pointer_cast<rt::MovieClip>(skin->getChildByName("hit"));
    if (!hit)
        throw std::runtime_error("danger of type \"" + type +
                                 "\": its art has no clip named \"hit\"");
    // Alpha 0 hides the hit area but leaves it in the display list, so the bounding-box test still
    // finds it.
    hit->setAlpha(0);
    return hit;
}

}  // namespace

danger::danger(double x, double y, const std::string& type, double rotation, PlayScreen* screen)
    : gameObject(makeDangerSkin(type), screen) {
    targetHit = findTarget(_skin, type);
    this->setX(x);
    this->setY(y);
    this->setRotation(rotation);
}

void danger::update() {
    biker& bike = *_gameScreen->bike();
    if (targetHit->hitTestPoint(bike.globalX(), bike.globalY(), false))
        _gameScreen->doDead();
    gameObject::update();
}

void danger::destroy() {
    // Drops this object's reference to the target before the base tears down the skin.
    targetHit = nullptr;
    gameObject::destroy();
}

/*
 * A token the play screen counts once per showing: a visible token overlapped by the bike clip is
 * reported and hidden.
 */
#include "game/objects/collectable.h"

#include "game/ride/PlayScreen.h"
#include "game/ride/biker.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"

collectable::collectable(double x, double y, double rotation, PlayScreen* screen)
    : gameObject(rt::getDefinitionByName("collectable_mc").create<rt::MovieClip>(), screen) {
    this->setX(x);
    this->setY(y);
    this->setRotation(rotation);
}

void collectable::update() {
    if (visible() && hitTestObject(*_gameScreen->bike()->bmx())) {
        _gameScreen->getCollectable();
        setVisible(false);
    }
    gameObject::update();
}

void collectable::reset() {
    // This also runs when the token is made; tokens behind the spawn point stay hidden.
    setVisible(x() >= _gameScreen->spawnX());
    gameObject::reset();
}

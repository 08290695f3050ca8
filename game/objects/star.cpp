/*
 * A star worth 10 points: while it is visible, overlap with the bike clip plays the coin sound,
 * scores and hides it.
 */
#include "game/objects/star.h"

#include "game/ride/PlayScreen.h"
#include "game/ride/biker.h"
#include "game/sound/soundHandler.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"

star::star(double x, double y, double rotation, PlayScreen* screen)
    : gameObject(rt::getDefinitionByName("star_mc").create<rt::MovieClip>(), screen) {
    this->setX(x);
    this->setY(y);
    this->setRotation(rotation);
}

void star::update() {
    if (visible() && hitTestObject(*_gameScreen->bike()->bmx())) {
        _gameScreen->playSound(soundHandler::COIN);
        _gameScreen->getScore(10);
        setVisible(false);
    }
    gameObject::update();
}

void star::reset() {
    // This runs at creation too; a star behind the spawn point stays hidden after a restart.
    setVisible(x() >= _gameScreen->spawnX());
    gameObject::reset();
}

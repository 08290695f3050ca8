/*
 * A checkpoint or finish line built from the art symbol named by its type. When it is added to the
 * stage, a checkpoint reports its x to the minimap. Each frame while armed, it fires when the back
 * wheel is past it and close in height, then disarms for good, since reset does not re-arm it.
 */
#include "game/objects/checkPoint2.h"

#include <cmath>

#include "game/ride/PlayScreen.h"
#include "game/ride/biker.h"
#include "game/sound/soundHandler.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"

checkPoint2::checkPoint2(double x, double y, const std::string& type, PlayScreen* screen)
    : gameObject(rt::getDefinitionByName(type).create<rt::MovieClip>(), screen),
      finish(type == "finish") {
    this->setX(x);
    this->setY(y);
}

void checkPoint2::constructed() {
    addEventListener(rt::Event::ADDED_TO_STAGE, rt::Listener::bind(this, &checkPoint2::updatePos));
}

void checkPoint2::updatePos(rt::Event&) {
    if (!finish)
        _gameScreen->addCheckpointer(x());
    // The listener is removed after the first call so the minimap mark is added once.
    removeEventListener(rt::Event::ADDED_TO_STAGE,
                        rt::Listener::bind(this, &checkPoint2::updatePos));
}

void checkPoint2::update() {
    if (checked) {
        const auto& wheel = *_gameScreen->bike()->wheelBack();
        if (x() < wheel.x() && std::abs(wheel.y() - y()) <= 240) {
            if (!finish) {
                _gameScreen->playSound(soundHandler::CHECKPOINT);
                _gameScreen->updateSpawnPoint(x(), y());
                _skin->nextFrame();
            } else {
                _gameScreen->finish();
            }
            checked = false;
        }
    }
    gameObject::update();
}

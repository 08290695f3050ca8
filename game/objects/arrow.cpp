/*
 * A launch pad that splits its force along its rotation once, then each frame either counts down a
 * rest or, when the bike clip overlaps it, throws the rider and starts a 30-frame rest.
 */
#include "game/objects/arrow.h"

#include <cmath>
#include <numbers>

#include "game/ride/PlayScreen.h"
#include "game/ride/biker.h"
#include "game/sound/soundHandler.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"

arrow::arrow(double x, double y, double rotation, double force, PlayScreen* screen)
    : gameObject(rt::getDefinitionByName("arrow_mc").create<rt::MovieClip>(), screen) {
    this->setX(x);
    this->setY(y);
    this->setRotation(rotation);
    // Rotation 0 with force 150 gives a throw of (150, 0), so the bike is handed 10 pixels per
    // frame in x.
    forceX = std::cos(std::numbers::pi * rotation / 180) * force;
    forceY = std::sin(std::numbers::pi * rotation / 180) * force;
}

void arrow::update() {
    if (launchTimer != 0) {
        launchTimer -= 1;
    } else {
        biker& bike = *_gameScreen->bike();
        if (hitTestObject(*bike.bmx())) {
            _gameScreen->playSound(soundHandler::ARROW);
            // The document's force is in fifteenths of a pixel per frame.
            bike.launch(forceX / 15, forceY / 15);
            launchTimer = REST_FRAMES;
        }
    }
    gameObject::update();
}

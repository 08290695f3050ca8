/*
 * A speed zone checked each frame by straight-line distance from the bike clip's position to its
 * own. While the bike is inside it, the rider's speed change is renewed every frame.
 */
#include "game/objects/speedChanger.h"

#include <cmath>

#include "game/objects/outline.h"
#include "game/ride/PlayScreen.h"
#include "game/ride/biker.h"

// The drawn circle has half the trigger radius.
speedChanger::speedChanger(double x, double y, double radius, bool slow_, PlayScreen* screen)
    : gameObject(outlineCircle(radius * 0.5), screen), rad(radius), slow(slow_) {
    this->setX(x);
    this->setY(y);
}

void speedChanger::update() {
    biker& bike = *_gameScreen->bike();
    double dx = bike.bmx()->x() - x();
    double dy = bike.bmx()->y() - y();
    if (std::sqrt(dx * dx + dy * dy) < rad)
        bike.applySlow(slow);
    gameObject::update();
}

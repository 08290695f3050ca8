/*
 * A hazard that sits still until its origin's global x is at most 800, then moves a fixed number
 * of frames toward its end point. Once it has started, it reports a crash whenever the rider's hit
 * point lies in its bounding box.
 */
#include "game/objects/car.h"

#include <cmath>

#include "game/ride/PlayScreen.h"
#include "game/ride/biker.h"
#include "runtime/value/Conversions.h"

namespace {

std::shared_ptr<rt::MovieClip> makeCarSkin(const rt::ClassInfo& skinClass) {
    return skinClass.create<rt::MovieClip>();
}

}  // namespace

car::car(const rt::ClassInfo& skinClass, double x, double y, double /*angle*/, double endX_,
         double endY_, PlayScreen* screen)
    : gameObject(makeCarSkin(skinClass), screen) {
    initX = x;
    initY = y;
    endX = endX_;
    endY = endY_;
    this->setX(x);
    this->setY(y);
    double direction = std::atan2(endY - y, endX - x);
    speedX = std::cos(direction) * SPEED;
    speedY = std::sin(direction) * SPEED;
    // The frame count comes from the x distance alone: (0, 0) to (30, 40) gives speeds (2.4, 3.2)
    // and 30 / 2.4 = 12.5 frames, which toInt32 turns into the int count.
    moveTimerMax = std::abs((endX - x) / speedX);
    moveTimer = rt::toInt32(moveTimerMax);
    // The direction in radians is written as a display rotation in degrees: a slight tilt.
    setRotation(direction);
}

void car::reset() {
    moveTimer = rt::toInt32(moveTimerMax);
    init = true;
    setX(initX);
    setY(initY);
    gameObject::reset();
}

void car::update() {
    if (init) {
        if (localToGlobal(rt::Point(0, 0)).x <= 800)
            init = false;
    } else {
        if (moveTimer > 0) {
            setX(x() + speedX);
            setY(y() + speedY);
            moveTimer -= 1;
        }
        biker& bike = *_gameScreen->bike();
        if (hitTestPoint(bike.globalX(), bike.globalY(), false))
            _gameScreen->doDead();
    }
    gameObject::update();
}

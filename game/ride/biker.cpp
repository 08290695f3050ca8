#include "game/ride/biker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/level/groundEntry.h"
#include "game/ride/PlayScreen.h"
#include "game/ride/RiderFlight.h"
#include "game/sound/soundHandler.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"

namespace {

constexpr double GROUND_TOLERANCE = 25.0;  // an unfilled line is found up to this far above a wheel
constexpr double RAIL_WINDOW = 50.0;       // a rail is caught up to this far above the back wheel
constexpr double MIN_GRIND_SPEED = 15.0;
constexpr double MIN_LEAVE_SPEED = 4.0;  // after a rail end or an edge
constexpr double SPAWN_WHEELBASE =
    54.0;  // reset places the front wheel here; the first step moves it to 56

template <class T>
std::shared_ptr<T> makeSymbol(const char* name) {
    return rt::getDefinitionByName(name).create<T>();
}

}  // namespace

biker::biker(PlayScreen* screen)
    : _trick(makeSymbol<rt::MovieClip>("tricks_mc")),
      _wheelFront(makeSymbol<rt::Sprite>("wheel_mc")),
      _wheelBack(makeSymbol<rt::Sprite>("wheel_mc")),
      _bmx(makeSymbol<rt::MovieClip>("bmx_mc")),
      gameScreen(screen) {
    auto& area = gameScreen->rideArea();
    area.addChild(_wheelBack);
    area.addChild(_wheelFront);
    area.addChild(_bmx);
    area.addChild(_trick);
}

void biker::reset(double x, double y) {
    bikeAngle = 0;
    onRail = isGround = false;
    _speed = jumpPower = grav = 0;
    grindTimer = 0;
    friction = 1;
    wheelRotation = 0;
    powX = powY = 0;
    changeSpeedTimer = 0;
    changeSpeed = 0;
    _globalX = _globalY = 0;
    _alive = true;
    _bmx->setX(x);
    _bmx->setY(y);
    _bmx->setVisible(true);
    _wheelBack->setX(x);
    _wheelBack->setY(y);
    _wheelFront->setX(x + SPAWN_WHEELBASE);
    _wheelFront->setY(y);
    showTrick(false);
}

void biker::destroy() {
    auto& area = gameScreen->rideArea();
    area.removeChild(_wheelBack);
    area.removeChild(_wheelFront);
    area.removeChild(_bmx);
    area.removeChild(_trick);
    hasSlope = false;
}

void biker::doJump() {
    if (!isGround && !onRail)
        return;
    grav = 0;
    friction = 1;
    onRail = false;
    jumpPower = std::max(0.0, _wheelBack->y() - _wheelFront->y()) / 3 + RiderFlight::JUMP_POWER;
    grindTimer = 3;
    showTrick(true);
    isGround = false;
}

void biker::showTrick(bool show) {
    if (show) {
        _trick->play();
        gameScreen->addTrickText(_trick->currentFrame() + 1);
        _bmx->setAlpha(0);
    } else {
        _bmx->setAlpha(1);
    }
    _trick->setVisible(show);
    _wheelBack->setVisible(!show);
    _wheelFront->setVisible(!show);
}

void biker::applySlow(bool slow) {
    changeSpeed = slow ? -0.5 : 0.5;
    changeSpeedTimer = 20;
}

void biker::launch(double x, double y) {
    powX = x;
    powY = y;
    grav = 0;
    _speed = 0;
    friction = 1;
    onRail = false;
    isGround = false;
    grindTimer = 3;
}

void biker::update() {
    if (!_alive)
        return;
    if (onRail) {
        rideRail();
    } else {
        // Both wheels are queried where they stand at the start of the frame, back wheel first,
        // so the slope points end up under the front wheel whenever it found ground.
        double gB = getGround(_wheelBack->x(), _wheelBack->y()) - RiderFlight::WHEEL_RADIUS;
        double gF = getGround(_wheelFront->x(), _wheelFront->y()) - RiderFlight::WHEEL_RADIUS;
        if (isGround) {
            rideGround(gB, gF);
        } else {
            fly(gB, gF);
        }
    }

    if (grindTimer > 0)
        grindTimer -= 1;
    if (changeSpeedTimer != 0) {
        changeSpeedTimer -= 1;
    } else {
        changeSpeed *= 0.9;
    }
    auto& back = *_wheelBack;
    auto& front = *_wheelFront;
    _bmx->setX(back.x());
    _trick->setX(back.x());
    _bmx->setY(back.y());
    _trick->setY(back.y());
    bikeAngle = std::atan2(front.y() - back.y(), front.x() - back.x());
    front.setX(back.x() + std::cos(bikeAngle) * distance);
    front.setY(back.y() + std::sin(bikeAngle) * distance);
    _bmx->setRotation(bikeAngle * 180 / std::numbers::pi);
    back.setRotation(back.rotation() + wheelRotation);
    front.setRotation(back.rotation());
    wheelRotation *= 0.92;
    rt::Point hit = _bmx->localToGlobal(rt::Point(0, 0));
    _globalX = hit.x;
    _globalY = hit.y;
}

void biker::rideRail() {
    auto& back = *_wheelBack;
    auto& front = *_wheelFront;
    _speed = std::max(_speed, MIN_GRIND_SPEED);
    back.setX(back.x() + _speed);
    front.setX(back.x() + std::cos(bikeAngle) * distance);
    double rB = getRailGround(back.x(), back.y());
    double rF = getRailGround(front.x(), front.y());
    gameScreen->getScore(1);
    if (rB == NO_RAIL) {
        // The back wheel has passed the rail's end.
        onRail = false;
        _speed = std::max(MIN_LEAVE_SPEED, _speed);
        grav = 0;
        jumpPower = 5;
        isGround = false;
        grindTimer = 15;
        friction = 1;
        powX = powY = 0;
        return;
    }
    back.setY(rB);
    // A front wheel past the rail's end, or over rail far below the back wheel, keeps its height.
    if (rF <= back.y() + distance)
        front.setY(rF);
}

void biker::rideGround(double gB, double gF) {
    auto& back = *_wheelBack;
    auto& front = *_wheelFront;
    // Without any ground found since the rider was made, the slope is level.
    double slope =
        hasSlope ? std::atan2(endSlopeBack.y - startSlopeBack.y, endSlopeBack.x - startSlopeBack.x)
                 : 0.0;
    if (gB - back.y() >= distance) {
        leaveGround();
        front.setY(back.y());
    } else {
        back.setX(back.x() + std::cos(slope) * _speed);
        back.setY(gB);
        front.setX(back.x() + std::cos(bikeAngle) * distance);
        if (gF < front.y() + distance)
            front.setY(gF);
    }
    // Uphill (front wheel higher, negative angle) brakes by the sine; downhill adds nothing.
    _speed += std::min(0.0, std::sin(bikeAngle) * friction);
    wheelRotation = _speed;
    _speed *= 0.95;
}

void biker::leaveGround() {
    _speed = std::max(MIN_LEAVE_SPEED, _speed);
    isGround = false;
    jumpPower = 5;
    grindTimer = 15;
    grav = 0;
    powX = powY = 0;
}

void biker::fly(double gB, double gF) {
    auto& back = *_wheelBack;
    auto& front = *_wheelFront;
    RiderFlight flight{back.x(), back.y(), _speed, jumpPower, grav, powX, powY};
    flight.step();
    back.setX(flight.x);
    back.setY(flight.y);
    grav = flight.grav;
    jumpPower = flight.jumpPower;
    // The front wheel keeps the bike's angle through the air.
    front.setX(back.x() + std::cos(bikeAngle) * distance);
    front.setY(back.y() + std::sin(bikeAngle) * distance);

    // A rail is caught only while falling, once the back wheel has just passed down through it.
    if (grindTimer == 0 && grav > jumpPower + powY) {
        double rB = getRailGround(back.x(), back.y());
        if (std::abs(back.y() - rB) < RAIL_WINDOW && back.y() > rB) {
            back.setY(rB);
            double rF = getRailGround(front.x(), front.y());
            if (rF <= back.y() + distance)
                front.setY(rF);
            friction = 0.9;
            _speed += powX;
            powX = powY = grav = 0;
            gameScreen->playSound(soundHandler::RAIL);
            onRail = true;
            showTrick(false);
        }
    }

    if (!onRail && back.y() > gB) {
        isGround = true;
        _speed += powX;
        powX = grav = powY = 0;
        front.setY(gF <= front.y() + distance ? gF : gB);
        back.setY(gB);
        showTrick(false);
    }
}

double biker::getGround(double x, double y) {
    double best = std::numeric_limits<double>::max();
    bool found = false;
    for (const groundEntry& entry : gameScreen->collisionPoint()) {
        if (!(entry.minX <= x && x <= entry.maxX))
            continue;
        const auto& v = entry.points;
        for (std::size_t k = 0; k + 1 < v.size(); ++k) {
            const rt::Point& p1 = v[k];
            const rt::Point& p2 = v[k + 1];
            if (!(std::min(p1.x, p2.x) <= x && x <= std::max(p1.x, p2.x)))
                continue;
            if (!(std::abs(p1.x - p2.x) > 0))
                continue;  // vertical segments never count
            double segY = p1.y + (p1.y - p2.y) * (x - p1.x) / (p1.x - p2.x);
            if (!(segY < best))
                continue;  // of equal heights the first found wins
            // A filled ground also counts when the wheel is far below its line.
            if (segY + GROUND_TOLERANCE >= y || entry.filled) {
                startSlopeBack = p1;
                endSlopeBack = p2;
                hasSlope = true;
                best = segY;
                found = true;
            }
        }
    }
    return found ? best : y;
}

double biker::getRailGround(double x, double y) const {
    double result = NO_RAIL;
    double bestDistance = std::numeric_limits<double>::max();
    for (const railLine& rail : gameScreen->railPoint()) {
        if (rail.empty() || !(rail.front().x < x && rail.back().x > x))
            continue;
        for (std::size_t k = 0; k + 1 < rail.size(); ++k) {
            const rt::Point& p1 = rail[k];
            const rt::Point& p2 = rail[k + 1];
            if (!(p1.x < x && x < p2.x))
                continue;
            double Z = p1.y + (x - p1.x) * (p1.y - p2.y) / (p1.x - p2.x);
            if (Z + RAIL_WINDOW < y)
                continue;  // the wheel is far below this line
            double d = std::abs(y - Z);
            if (d < bestDistance) {
                result = Z;
                bestDistance = d;
            }
        }
    }
    return result;
}

void biker::speed(double v) {
    if (!isGround)
        return;
    _bmx->gotoAndPlay(2);
    _speed = v * (changeSpeed + 1);
}

void biker::alive(bool v) {
    if (!v) {
        _trick->setVisible(false);
        _wheelFront->setVisible(false);
        _wheelBack->setVisible(false);
        _bmx->setVisible(false);
    }
    _alive = v;
}

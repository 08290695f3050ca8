#pragma once

#include <limits>
#include <memory>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/geom/Point.h"

class PlayScreen;

// The rider on the bike: a two-point bike whose back wheel is the simulated body. The front wheel
// is kept at the wheelbase from it and pulled to the ground or rail under it; the angle between
// the wheels tilts the bike and feeds back into the next step. Units: gameArea pixels (y down),
// pixels per frame, radians; display rotations in degrees. One update() is one frame.
class biker {
  public:
    // Wheelbase, pixels from back wheel centre to front wheel centre.
    static constexpr int distance = 56;
    // The rail query's answer when no rail lies under a wheel (the largest finite double).
    static constexpr double NO_RAIL = std::numeric_limits<double>::max();

    // Makes the four display parts and adds them to screen's gameArea (back wheel, front wheel,
    // bike, trick pose on top). The caller calls reset next.
    explicit biker(PlayScreen* screen);
    virtual ~biker() = default;
    biker(const biker&) = delete;
    biker& operator=(const biker&) = delete;

    virtual void reset(double x, double y);
    virtual void destroy();
    virtual void doJump();
    virtual void applySlow(bool slow);
    virtual void launch(double x, double y);
    virtual void update();

    const std::shared_ptr<rt::Sprite>& wheelBack() const { return _wheelBack; }
    const std::shared_ptr<rt::Sprite>& wheelFront() const { return _wheelFront; }
    // Pedal stroke: sets (not adds) the speed, only on the ground.
    virtual void speed(double v);
    const std::shared_ptr<rt::MovieClip>& bmx() const { return _bmx; }
    double globalY() const { return _globalY; }
    double globalX() const { return _globalX; }
    // Crash: false hides every part and stops the step until the next reset.
    virtual void alive(bool v);
    const std::shared_ptr<rt::MovieClip>& trick() const { return _trick; }

    // Read-only views of the motion state, for the play screen's tests and tools.
    bool onGround() const { return isGround; }
    bool grinding() const { return onRail; }
    bool isAlive() const { return _alive; }
    double currentSpeed() const { return _speed; }
    double currentJumpPower() const { return jumpPower; }
    double currentGrav() const { return grav; }
    int currentGrindTimer() const { return grindTimer; }
    double currentFriction() const { return friction; }
    double currentChangeSpeed() const { return changeSpeed; }
    double angle() const { return bikeAngle; }

  private:
    virtual void showTrick(bool show);
    // Height of the highest acceptable ground line under x for a wheel centre at height y, or y
    // itself when there is none. Overwrites the slope points whenever it finds ground.
    double getGround(double x, double y);
    // Height of the rail line nearest to a wheel centre at (x, y), or NO_RAIL.
    double getRailGround(double x, double y) const;

    void rideRail();
    void rideGround(double gB, double gF);
    void fly(double gB, double gF);
    void leaveGround();

    std::shared_ptr<rt::MovieClip> _trick;
    std::shared_ptr<rt::Sprite> _wheelFront;
    std::shared_ptr<rt::Sprite> _wheelBack;
    std::shared_ptr<rt::MovieClip> _bmx;
    PlayScreen* gameScreen;
    // End points of the ground segment last found; their direction is the slope rolled along.
    rt::Point startSlopeBack;
    rt::Point endSlopeBack;
    bool hasSlope = false;
    bool onRail = false;
    bool isGround = false;
    double _speed = 0.0;
    double jumpPower = 0.0;
    double grav = 0.0;
    int grindTimer = 0;
    double friction = 1.0;
    double wheelRotation = 0.0;
    double powX = 0.0;
    double powY = 0.0;
    int changeSpeedTimer = 0;
    double changeSpeed = 0.0;
    double _globalX = 0.0;
    double _globalY = 0.0;
    bool _alive = true;
    double bikeAngle = 0.0;
};

#pragma once

#include "game/objects/gameObject.h"
#include "runtime/core/ClassRegistry.h"

// A moving hazard (bird, clown, roller) that waits until it comes into view, then crosses once
// from its start to its end point at 4 pixels per frame and stays deadly where it stops.
class car : public gameObject {
  public:
    static constexpr int SPEED = 4;

    // angle is accepted as the documents carry it and not used.
    car(const rt::ClassInfo& skinClass, double x, double y, double angle, double endX, double endY,
        PlayScreen* screen);

    void reset() override;
    void update() override;

    bool waiting() const { return init; }
    int framesLeft() const { return moveTimer; }

  private:
    bool init = true;
    double speedX;
    double speedY;
    int moveTimer = 0;
    double endX;
    double endY;
    double initX;
    double initY;
    double moveTimerMax;
};

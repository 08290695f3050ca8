#pragma once

#include "game/objects/gameObject.h"

// A speed zone: while the bike clip's position lies within rad of its centre, pedal strokes are
// halved (slow) or raised by half.
class speedChanger : public gameObject {
  public:
    speedChanger(double x, double y, double radius, bool slow, PlayScreen* screen);

    void update() override;

  private:
    double rad;
    bool slow;
};

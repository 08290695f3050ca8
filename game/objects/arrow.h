#pragma once

#include "game/objects/gameObject.h"

// A launch pad: throws the bike along its rotation when the bike clip overlaps it, then rests
// for 30 frames.
class arrow : public gameObject {
  public:
    static constexpr int REST_FRAMES = 30;

    arrow(double x, double y, double rotation, double force, PlayScreen* screen);

    void update() override;

    int restLeft() const { return launchTimer; }

  private:
    double forceX;
    double forceY;
    int launchTimer = 0;
};

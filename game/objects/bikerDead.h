#pragma once

#include "game/objects/gameObject.h"

// The rider falling out of view after a crash; it never asks to be removed.
class bikerDead : public gameObject {
  public:
    bikerDead(double x, double y, double rotation, PlayScreen* screen);

    void update() override;
};

#pragma once

#include "game/objects/gameObject.h"

// A token: counted by the play screen when the bike clip overlaps it; no points. Shows again
// after a restart by the same spawn-point rule as a star.
class collectable : public gameObject {
  public:
    collectable(double x, double y, double rotation, PlayScreen* screen);

    void update() override;
    void reset() override;
};

#pragma once

#include "game/objects/gameObject.h"

// A star: 10 points when the bike clip overlaps it. After a restart it shows again when it lies
// at or ahead of the spawn point.
class star : public gameObject {
  public:
    star(double x, double y, double rotation, PlayScreen* screen);

    void update() override;
    void reset() override;
};

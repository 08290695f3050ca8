#pragma once

#include <string>

#include "game/objects/gameObject.h"
#include "runtime/events/Event.h"

// A checkpoint (moves the spawn point) or the finish line (ends the level), armed until the
// rider's back wheel passes it within 240 pixels vertically.
class checkPoint2 : public gameObject {
  public:
    checkPoint2(double x, double y, const std::string& type, PlayScreen* screen);

    void update() override;

    bool isFinish() const { return finish; }
    bool armed() const { return checked; }

  protected:
    void constructed() override;

  private:
    void updatePos(rt::Event& event);

    bool finish;
    bool checked = true;
};

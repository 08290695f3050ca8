#pragma once

#include <string>

#include "game/objects/gameObject.h"

// A fixed hazard: the rider crashes when the hit point lies inside the bounding box of its hit
// target, tested every frame whether in view or not.
class danger : public gameObject {
  public:
    // type: "emptycrash" (a drawn circle, no art) or the name of a hazard symbol.
    danger(double x, double y, const std::string& type, double rotation, PlayScreen* screen);

    void update() override;
    void destroy() override;

    const std::shared_ptr<rt::MovieClip>& hitTarget() const { return targetHit; }

  private:
    std::shared_ptr<rt::MovieClip> targetHit;
};

#pragma once

#include <string>

#include "game/objects/gameObject.h"

// The floating caption of one trick: adds its 100 points when made, rises 2 pixels a frame, stays
// opaque for 40 frames, then fades out and asks to be removed.
class trickName : public gameObject {
  public:
    trickName(int trick, PlayScreen* screen);

    void update() override;

    // The caption of a trick pose number: 2 to 8 by name, anything else "Back peg grab".
    static std::string caption(int trick);

  protected:
    void constructed() override;

  private:
    int trick;
    int timer = 40;
};

#pragma once

#include "game/objects/gameObject.h"
#include "runtime/display/Bitmap.h"

// The crash picture over the stage centre: grows from nothing to full size in 10 frames, holds
// until its 30th update and asks to be removed at the 31st.
class crashScreen : public gameObject {
  public:
    explicit crashScreen(PlayScreen* screen);

    void update() override;
    void destroy() override;

    const std::shared_ptr<rt::Bitmap>& picture() const { return bitmap; }

  private:
    int num = 30;
    std::shared_ptr<rt::Bitmap> bitmap;
    double scale = 0;
};

#pragma once

#include <memory>

#include "runtime/display/Sprite.h"

namespace rt {
class BitmapData;
class Shape;
class SimpleButton;
class TextField;
class Bitmap;
class Event;
}  // namespace rt

namespace bmx {

// What bmx shows until the game is in: a few shapes, a bitmap-filled hill, a rolling wheel
// (a stroked circle), a moving bitmap, a text field and a button that counts its clicks.
// It exercises every kind of drawing the renderer knows, in a window and headless.
class DemoScene : public rt::Sprite {
  public:
    DemoScene();

  private:
    void onEnterFrame(rt::Event& event);
    void onClick(rt::Event& event);

    std::shared_ptr<rt::Shape> wheel_;
    std::shared_ptr<rt::Bitmap> star_;
    std::shared_ptr<rt::TextField> status_;
    std::shared_ptr<rt::SimpleButton> button_;
    int frames_ = 0;
    int clicks_ = 0;
};

}  // namespace bmx

/*
 * A container with its own Graphics: only that drawing gives the sprite's own content bounds,
 * while buttonMode and useHandCursor are only stored and returned here.
 */
#pragma once

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"

namespace rt {

// A container with its own drawing, drawn beneath its children.
class Sprite : public DisplayObjectContainer {
  public:
    Sprite() : graphics_(this) {}

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

    // Only the drawing counts here, with or without strokes as the caller asks.
    std::optional<Rectangle> ownContentBounds(bool withStrokes) const override {
        return graphics_.bounds(withStrokes);
    }

  private:
    Graphics graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
};

}  // namespace rt

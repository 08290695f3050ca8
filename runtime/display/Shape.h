#pragma once

#include <memory>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

namespace rt {

// A display object that only draws. Not interactive: mouse and touch events go to its nearest
// interactive ancestor. A shape placed by a timeline shares the timeline's drawing.
class Shape : public DisplayObject {
  public:
    Shape() : graphics_(std::make_shared<Graphics>()) {}
    explicit Shape(std::shared_ptr<Graphics> shared) : graphics_(std::move(shared)) {}

    Graphics& graphics() { return *graphics_; }
    const Graphics& graphics() const { return *graphics_; }
    const std::shared_ptr<Graphics>& sharedGraphics() const { return graphics_; }
    // Shows another drawing in place of this one (a timeline's Shape entering a frame).
    void setSharedGraphics(std::shared_ptr<Graphics> shared) {
        // The frames of an animation often fill the same box: then no box above changes.
        const bool sameBox = graphics_->sameBoundsAs(*shared);
        graphics_ = std::move(shared);
        if (!sameBox)
            contentChanged();
    }

    std::optional<Rectangle> ownContentBounds(bool withStrokes) const override {
        return graphics_->bounds(withStrokes);
    }

  private:
    std::shared_ptr<Graphics> graphics_;
};

}  // namespace rt

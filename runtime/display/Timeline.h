#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/Graphics.h"
#include "runtime/geom/Matrix.h"

namespace rt {

class DisplayObject;

// One child placed on a timeline frame.
struct TimelinePlacement {
    // Instance name; empty keeps the runtime's default "instanceN".
    std::string name;
    // What is placed (a symbol class name, say). A child whose name and symbol are the same on
    // the frame left and the frame entered stays the same instance.
    std::string symbol;
    std::function<std::shared_ptr<DisplayObject>()> create;
    Matrix matrix;
    double alpha = 1.0;
    bool visible = true;
};

// A frame's drawing: made at once, or, while its art is still being drawn elsewhere, made the
// first time the frame is shown, so building a timeline never waits for frames not shown yet.
class FrameDrawing {
  public:
    FrameDrawing() = default;
    FrameDrawing(std::shared_ptr<Graphics> made) : made_(std::move(made)) {}
    explicit FrameDrawing(std::function<std::shared_ptr<Graphics>()> make)
        : make_(std::move(make)) {}

    // Whether the frame has a drawing, made or not.
    explicit operator bool() const { return made_ || make_; }
    // Whether the drawing is made and is one (get() then costs nothing and runs nothing).
    bool made() const { return made_ != nullptr; }
    // The drawing, made now if it was not. A make that throws is tried again next time.
    const std::shared_ptr<Graphics>& get() const {
        if (!made_ && make_) {
            made_ = make_();
            make_ = nullptr;
        }
        return made_;
    }

  private:
    // Made on the main thread only, as every display object is.
    mutable std::shared_ptr<Graphics> made_;
    mutable std::function<std::shared_ptr<Graphics>()> make_;
};

struct TimelineFrame {
    // Drawn beneath the placed children, as an unnamed Shape sharing this drawing.
    FrameDrawing drawing;
    std::vector<TimelinePlacement> children;
    std::vector<std::string> labels;
};

// The authored frames of a clip, shared by every instance of the clip's class.
class Timeline {
  public:
    std::vector<TimelineFrame> frames;

    int totalFrames() const { return frames.empty() ? 1 : static_cast<int>(frames.size()); }
    // The 1-based frame carrying the label, if any.
    std::optional<int> frameOfLabel(const std::string& label) const {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            for (const auto& l : frames[i].labels) {
                if (l == label)
                    return static_cast<int>(i) + 1;
            }
        }
        return std::nullopt;
    }
};

}  // namespace rt

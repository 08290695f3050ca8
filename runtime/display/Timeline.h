#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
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

struct TimelineFrame {
    // Drawn beneath the placed children, as an unnamed Shape sharing this drawing.
    std::shared_ptr<Graphics> drawing;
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

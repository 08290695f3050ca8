#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/events/TouchEvent.h"

namespace rt {
class Stage;
}

// The on-screen control pad of the play screen. Touches on its two live buttons become keyboard
// events on the stage (up: the rider's jump key, right: its pedal key), so the play screen has a
// single input path for hardware keys and touches. The left and down buttons are hidden and never
// send.
class KeyMode : public rt::MovieClip {
  public:
    explicit KeyMode(rt::Stage* stage);

    std::shared_ptr<rt::MovieClip> LeftBtn;
    std::shared_ptr<rt::MovieClip> RightBtn;
    std::shared_ptr<rt::MovieClip> DownBtn;
    std::shared_ptr<rt::MovieClip> UpBtn;

    // The fixed one-frame placement state of a button: display state, the frame span it
    // applies to, and its 4 x 4 transform in column order.
    struct Placement {
        std::string target;
        bool visible = true;
        bool cacheAsBitmap = false;
        std::string blendMode = "normal";
        int startFrame = 0;
        int duration = 1;
        std::array<double, 16> matrix3D{};
    };
    const std::vector<Placement>& placements() const { return placements_; }

  private:
    void init();
    void place(const std::string& name, double scale, double x, double y);
    void onMouseDownHandler(rt::TouchEvent& event);
    void onMouseUpHandler(rt::TouchEvent& event);
    // Shows the touched button's look and sends its key; a target that is none of the four
    // buttons is ignored.
    void sendKey(rt::TouchEvent& event, bool down);

    rt::Stage* stageLink;
    std::vector<Placement> placements_;
};

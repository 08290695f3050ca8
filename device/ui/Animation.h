#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "device/ui/View.h"

namespace dev {

// View animations, advanced on the runtime's clock (rt::ClockCalls): what the changes of an
// animation block set is recorded as a from-to pair per view, the views are put back to where
// they were, and every frame moves them along the curve until the end, where they hold exactly
// the values the block set and the completion runs.
class Animation {
  public:
    // While an animation block runs, View's setters report here instead of landing at once.
    static bool recording();
    static void recordFrame(View& view, Rect from, Rect to);
    static void recordAlpha(View& view, double from, double to);

    static void run(double duration, double delay, AnimationCurve curve,
                    const std::function<void()>& changes, std::function<void(bool)> completion);

    // The fraction of the way an animation is at time fraction t in [0, 1].
    static double progress(AnimationCurve curve, double t);
};

}  // namespace dev

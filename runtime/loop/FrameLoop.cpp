#include "runtime/loop/FrameLoop.h"

#include "runtime/core/Runtime.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/MovieClip.h"
#include "runtime/loop/ClockCalls.h"
#include "runtime/utils/Timer.h"

namespace rt {

void FrameLoop::tick() {
    // A suspended application only takes its queued work, which may wake it; the tick that
    // wakes it steps a whole frame.
    const bool wasSuspended = runtime_.suspended();
    if (!wasSuspended)
        runtime_.advanceFrame();
    runtime_.mainQueue().drain();
    if (runtime_.suspended())
        return;
    if (wasSuspended)
        runtime_.advanceFrame();
    Timer::deliverDue(runtime_);
    ClockCalls::of(runtime_).runDue();
    MovieClip::advanceAll();
    MovieClip::runPendingScripts();
    DisplayObject::broadcastEnterFrame();
    MovieClip::runPendingScripts();
}

}  // namespace rt

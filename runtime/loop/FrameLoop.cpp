#include "runtime/loop/FrameLoop.h"

#include "runtime/core/Runtime.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/MovieClip.h"
#include "runtime/loop/ClockCalls.h"
#include "runtime/utils/Timer.h"

namespace rt {

void FrameLoop::tick() {
    runtime_.advanceFrame();
    runtime_.mainQueue().drain();
    Timer::deliverDue(runtime_);
    ClockCalls::of(runtime_).runDue();
    MovieClip::advanceAll();
    MovieClip::runPendingScripts();
    DisplayObject::broadcastEnterFrame();
    MovieClip::runPendingScripts();
}

}  // namespace rt

#pragma once

namespace rt {

class Runtime;

// One frame of the application, as the backends drive it (the renderer runs after tick()):
//  1. the runtime clock and frame counter move on;
//  2. work queued on the main thread runs in arrival order: input events from the backend,
//     network and extension completions;
//  3. due timers fire, then due clock calls and per-frame calls (ClockCalls);
//  4. every playing timeline moves one frame on and the scripts of the frames entered run
//     (clips made since the last tick run their frame 1 script instead of moving);
//  5. ENTER_FRAME goes to every display object listening for it;
//  6. frame scripts of clips made during step 5 run.
// While the runtime is suspended (a backgrounded device) a tick only does step 2.
// The simulation thus depends only on the frame count and the queued inputs. Backends queue an
// input for tick N by posting it to the runtime's main-thread queue (calling the Stage's inject
// methods) before calling tick N.
class FrameLoop {
  public:
    explicit FrameLoop(Runtime& runtime) : runtime_(runtime) {}
    void tick();

  private:
    Runtime& runtime_;
};

}  // namespace rt

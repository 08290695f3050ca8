/*
 * Registers frame1 as the script of frame 0; frame1 writes a trace line and calls
 * GCExtension::dummy.
 */
#include "extension/facade/MainTimeline.h"

#include "extension/facade/GCExtension.h"
#include "runtime/core/Trace.h"

namespace library_fla {

MainTimeline::MainTimeline() {
    addFrameScript(0, [this] { frame1(); });
}

void MainTimeline::frame1() {
    rt::trace("com.tovik.extensions");
    ext::GCExtension::dummy();
}

}  // namespace library_fla

#pragma once

#include "runtime/display/MovieClip.h"

namespace library_fla {

// The document class of the extension's library movie. Its first frame makes every record
// class of the facade known, so that native code can build records by class name.
class MainTimeline : public rt::MovieClip {
  public:
    MainTimeline();

    void frame1();
};

}  // namespace library_fla

#pragma once

#include "runtime/display/DisplayObject.h"

namespace rt {

// A display object that can be the target of mouse, touch and keyboard events.
class InteractiveObject : public DisplayObject {
  public:
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool doubleClickEnabled() const { return doubleClickEnabled_; }
    void setDoubleClickEnabled(bool v) { doubleClickEnabled_ = v; }
    bool tabEnabled() const { return tabEnabled_; }
    void setTabEnabled(bool v) { tabEnabled_ = v; }

  private:
    bool mouseEnabled_ = true;
    bool doubleClickEnabled_ = false;
    bool tabEnabled_ = false;
};

}  // namespace rt

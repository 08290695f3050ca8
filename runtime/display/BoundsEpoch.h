#pragma once

#include <cstdint>

namespace rt {

// Content bounds are cached per display object. Moves and changes of children mark only the
// boxes above them stale (see DisplayObject); changes of drawn content (drawings, bitmap and
// text boxes, button states), which do not know which objects show them, start a new epoch, and
// a cached box is used only while the epoch it was computed in is current. The display list
// lives on the main thread, so the counter needs no lock.
class BoundsEpoch {
  public:
    static std::uint64_t current() { return epoch_; }
    static void markChanged() { ++epoch_; }

  private:
    // 0 is never current: it marks a stale box.
    inline static std::uint64_t epoch_ = 1;
};

}  // namespace rt

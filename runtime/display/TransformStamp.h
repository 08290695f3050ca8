#pragma once

#include <cstdint>

namespace rt {

// Stage matrices are cached per display object. Each change of an object's matrix or parent
// takes the next stamp of one counter; a cached matrix records the counter when it was made and
// holds while no object on its way up to the top carries a later stamp. So a move costs one
// increment and a check walks the ancestors without multiplying matrices. The display list lives
// on the main thread, so the counter needs no lock.
class TransformStamp {
  public:
    static std::uint64_t current() { return stamp_; }
    static std::uint64_t next() { return ++stamp_; }

  private:
    // 0 is never current: a cache made at 0 is stale.
    inline static std::uint64_t stamp_ = 1;
};

}  // namespace rt

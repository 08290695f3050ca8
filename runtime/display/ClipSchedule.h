#pragma once

#include <cstdint>
#include <iterator>
#include <map>

namespace rt {

class MovieClip;

// The clips of one runtime that have work in the frame loop: those playing a timeline of more
// than one frame and those with a frame script waiting to run. A stopped clip or one of a single
// frame is not in it, so it costs a frame nothing. Clips are visited in the order they were
// made, exactly as a visit of every clip would reach the busy ones: a clip that gets busy during
// a visit is reached by it when it was made before the visit began and comes after the clip
// being visited; clips made during a visit wait for the next one.
class ClipSchedule {
  public:
    // The place in the visiting order of a clip made now.
    std::uint64_t nextOrder() { return next_++; }

    void join(std::uint64_t order, MovieClip& clip) {
        busy_.emplace(order, &clip);
        ++changes_;
    }
    void leave(std::uint64_t order) {
        busy_.erase(order);
        ++changes_;
    }
    std::size_t busyCount() const { return busy_.size(); }

    // Calls f(MovieClip&) for each busy clip; f may make clips busy or idle, make new ones or
    // destroy them.
    template <class F>
    void forEach(F&& f) {
        const std::uint64_t end = next_;
        for (auto it = busy_.begin(); it != busy_.end() && it->first < end;) {
            const std::uint64_t order = it->first;
            const std::uint64_t changes = changes_;
            f(*it->second);
            // The iterator stays good unless the set changed (the clip visited may have gone).
            it = changes == changes_ ? std::next(it) : busy_.upper_bound(order);
        }
    }

  private:
    std::map<std::uint64_t, MovieClip*> busy_;
    std::uint64_t next_ = 1;
    std::uint64_t changes_ = 0;
};

}  // namespace rt

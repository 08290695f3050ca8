#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/geom/Rectangle.h"

namespace rt {

class DisplayObjectContainer;

// The boxes of a large container's children in the container's own space, each kept while the
// child's matrix and box stay the same. A level holds hundreds of objects, most of them beyond
// the frame: one pass over these boxes finds them without visiting each object's matrix and
// bounds.
class ChildBoxes {
  public:
    // Whether a child's box may decide that it is passed over: only for what draws within its
    // box (plus the renderer's margin), which a container's children do, and only where the box
    // is current or cheap to work out.
    using Measured = std::function<bool(const DisplayObject&)>;

    // Brings the boxes up to date with the container's children, working out those that are
    // missing or stale; a child not to be measured is left unknown (always visited).
    void update(const DisplayObjectContainer& container, const Measured& measured);
    // Whether the child at `index` (as of the last update) lies wholly outside `view`, a box in
    // the container's space.
    bool beyond(std::size_t index, const Rectangle& view) const;

    std::uint64_t lastUsed = 0;

  private:
    struct Entry {
        const DisplayObject* child = nullptr;
        std::optional<DisplayObject::BoxStamp> stamp;  // none: box unknown
        bool measured = false;
        bool empty = false;  // the child has no box: nothing to draw
        Rectangle box;
    };
    std::vector<Entry> entries_;
};

}  // namespace rt

/*
 * Caches each child's box by its index in the child list, checked against the child's pointer and
 * boxStamp. This lets beyond() reject children outside the view with four comparisons.
 */
#include "runtime/render/ChildBoxes.h"

#include "runtime/display/DisplayObjectContainer.h"

namespace rt {

void ChildBoxes::update(const DisplayObjectContainer& container, const Measured& measured) {
    const auto& children = container.children();
    entries_.resize(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const DisplayObject& child = *children[i];
        Entry& entry = entries_[i];
        if (entry.child == &child && entry.stamp && entry.stamp == child.boxStamp())
            continue;
        // A new or changed child gets a blank entry. If it is not to be measured, its stamp stays
        // empty, and beyond() never passes it over.
        entry = Entry();
        entry.child = &child;
        entry.measured = measured(child);
        if (!entry.measured)
            continue;
        const auto local = child.localBounds(true);
        entry.stamp = child.boxStamp();
        entry.empty = !local;
        if (local)
            entry.box = child.matrix().transformRect(*local);
    }
}

bool ChildBoxes::beyond(std::size_t index, const Rectangle& view) const {
    const Entry& entry = entries_[index];
    if (!entry.stamp || !entry.measured)
        return false;
    if (entry.empty)
        return true;
    return entry.box.right() < view.x || entry.box.x > view.right() ||
           entry.box.bottom() < view.y || entry.box.y > view.bottom();
}

}  // namespace rt

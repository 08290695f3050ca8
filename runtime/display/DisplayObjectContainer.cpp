/*
 * Keeps a container's ordered child list, checks each change and throws the display API's numbered
 * errors, and keeps the children's parent pointers and the bounds caches in step. Adding and
 * removing dispatch ADDED and REMOVED plus stage events to whole subtrees. Listeners run in the
 * middle of these operations and may move children, so insertion and removal read the list again
 * after dispatching. Bounds and shape hit tests extend DisplayObject's by passing each child
 * through its matrix.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <algorithm>

#include "runtime/core/Errors.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {

// Every object in the subtree, the root first, so that stage events reach a container before
// its children.
void collectSubtree(const std::shared_ptr<DisplayObject>& node,
                    std::vector<std::shared_ptr<DisplayObject>>& out) {
    // Pre-order: the node comes before its children. The shared pointers keep every collected
    // object alive while events run.
    out.push_back(node);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(node.get())) {
        for (const auto& child : c->children())
            collectSubtree(child, out);
    }
}

// Sends a non-bubbling stage event to each object of the subtree that is (still, or already)
// in the wanted state when its turn comes: listeners may move objects while it runs.
void broadcastStageEvent(const std::shared_ptr<DisplayObject>& root, const char* type,
                         bool wantOnStage) {
    // A snapshot is taken first, so changes made by listeners do not disturb the walk.
    std::vector<std::shared_ptr<DisplayObject>> nodes;
    collectSubtree(root, nodes);
    for (const auto& node : nodes) {
        if ((node->stage() != nullptr) != wantOnStage)
            continue;
        Event e(type);
        node->dispatchEvent(e);
    }
}

}  // namespace

// Children held elsewhere outlive the container, so their parent pointers are cleared. No events
// are sent here.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& child : children_)
        child->setParent(nullptr);
}

// index == size is allowed, since that is the append position.
void DisplayObjectContainer::checkIndex(int index, int size) const {
    if (index < 0 || index > size) {
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    }
}

// The checks run in this order: null, self, a cycle (this container already inside the child),
// then a Stage as the child.
void DisplayObjectContainer::insertChild(std::shared_ptr<DisplayObject> child, int index) {
    if (!child)
        throw TypeError("Error #2007: Parameter child must be non-null.", 2007);
    if (child.get() == this) {
        throw ArgumentError("Error #2024: An object cannot be added as a child of itself.", 2024);
    }
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
        asContainer && asContainer->contains(this)) {
        throw ArgumentError(
            "Error #2150: An object cannot be added as a child to one of it's children "
            "(or children's children, etc.).",
            2150);
    }
    if (dynamic_cast<Stage*>(child.get())) {
        throw IllegalOperationError(
            "Error #2069: The Stage class does not implement this property or method.", 2069);
    }
    // Example: with 3 children, re-adding an existing child at index 10 or -1 moves it to index 2,
    // with no events.
    if (child->parent_ == this) {
        // Already here: only the position changes.
        setChildIndex(child.get(),
                      index < 0 ? numChildren() - 1 : std::min(index, numChildren() - 1));
        return;
    }
    // Any negative index passes this check and appends.
    checkIndex(index < 0 ? 0 : index, numChildren());
    // This sends REMOVED and, when on stage, REMOVED_FROM_STAGE from the old parent before the
    // child arrives here.
    if (child->parent_)
        child->parent_->removeChild(child.get());
    // A listener of the removal may have changed this list.
    int at = index < 0 ? numChildren() : std::min(index, numChildren());
    children_.insert(children_.begin() + at, child);
    // setParent gives the child a new stamp, and invalidateBounds marks this container's box and
    // its ancestors' stale.
    child->setParent(this);
    invalidateBounds();

    // ADDED bubbles. ADDED_TO_STAGE goes only when this container is on a stage, to the child and
    // all its descendants.
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    if (stage())
        broadcastStageEvent(child, Event::ADDED_TO_STAGE, true);
}

// The events go out while the child is still listed and parented, so REMOVED bubbles through this
// container and the subtree still counts as on stage for REMOVED_FROM_STAGE. The returned pointer
// keeps the child alive even when the list held its last reference.
std::shared_ptr<DisplayObject> DisplayObjectContainer::detach(std::size_t index) {
    std::shared_ptr<DisplayObject> child = children_[index];
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (stage())
        broadcastStageEvent(child, Event::REMOVED_FROM_STAGE, true);
    // Listeners may have moved the child already.
    if (child->parent_ == this) {
        // The child is found again by value, because listeners may have shifted its index.
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it != children_.end())
            children_.erase(it);
        child->setParent(nullptr);
        invalidateBounds();
    }
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    if (!child)
        throw TypeError("Error #2007: Parameter child must be non-null.", 2007);
    // The parent pointer is checked first, so a non-child fails here without a scan.
    int index = child->parent_ == this ? getChildIndex(child) : -1;
    if (index < 0) {
        throw ArgumentError(
            "Error #2025: The supplied DisplayObject must be a child of the caller.", 2025);
    }
    return detach(static_cast<std::size_t>(index));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    }
    return detach(static_cast<std::size_t>(index));
}

// Example: with 5 children, (1, 3) removes indices 1, 2 and 3. An empty list with beginIndex 0 is
// a no-op; with any other beginIndex it throws, since the end becomes -1.
void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    if (children_.empty() && beginIndex == 0)
        return;
    if (endIndex == 0x7fffffff)
        endIndex = numChildren() - 1;
    if (beginIndex < 0 || endIndex < beginIndex || endIndex >= numChildren()) {
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    }
    // Copied first because each removeChild changes the list. Children that listeners have already
    // moved away are skipped.
    std::vector<std::shared_ptr<DisplayObject>> doomed(children_.begin() + beginIndex,
                                                       children_.begin() + endIndex + 1);
    for (const auto& child : doomed) {
        if (child->parent_ == this)
            removeChild(child.get());
    }
}

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) {
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    }
    return children_[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(
    const std::string& name) const {
    for (const auto& child : children_) {
        if (child->name() == name)
            return child;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child)
            return static_cast<int>(i);
    }
    throw ArgumentError("Error #2025: The supplied DisplayObject must be a child of the caller.",
                        2025);
}

// A non-child throws before the range check. The insert goes into the list already shortened by
// one. Example: moving A in [A, B, C] to index 2 gives [B, C, A]. No events are sent, and bounds
// are left alone because a union box does not depend on order.
void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int from = getChildIndex(child);
    if (index < 0 || index >= numChildren()) {
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    }
    auto moving = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(moving));
}

void DisplayObjectContainer::swapChildrenAt(int index1, int index2) {
    if (index1 < 0 || index1 >= numChildren() || index2 < 0 || index2 >= numChildren()) {
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    }
    std::swap(children_[static_cast<std::size_t>(index1)],
              children_[static_cast<std::size_t>(index2)]);
}

// Walks up from child, so the container itself counts.
bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    for (const DisplayObject* node = child; node; node = node->parent_) {
        if (node == this)
            return true;
    }
    return false;
}

// Each child adds the axis-aligned box of its cached local box after its matrix, so a rotated
// child adds a box larger than its content. Invisible children are included.
void DisplayObjectContainer::accumulateBounds(const Matrix& toSpace, bool withStrokes,
                                              std::optional<Rectangle>& acc) const {
    DisplayObject::accumulateBounds(toSpace, withStrokes, acc);
    for (const auto& child : children_) {
        // Each child adds the box around its own bounds as its parent sees them.
        auto childBounds = child->localBounds(withStrokes);
        if (!childBounds)
            continue;
        Rectangle r = child->matrix().then(toSpace).transformRect(*childBounds);
        acc = acc ? acc->united(r) : r;
    }
}

// Own content first, then each child with its matrix placed before toStage. The visible flag is
// not consulted.
bool DisplayObjectContainer::hitTestShape(const Matrix& toStage, const Point& stagePoint) const {
    if (DisplayObject::hitTestShape(toStage, stagePoint))
        return true;
    for (const auto& child : children_) {
        if (child->hitTestShape(child->matrix().then(toStage), stagePoint))
            return true;
    }
    return false;
}

}  // namespace rt

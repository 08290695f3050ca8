#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/display/InteractiveObject.h"

namespace rt {

// A display object with an ordered list of children (index 0 at the back). Adding a child that
// has another parent removes it from there first. ADDED bubbles from the child; ADDED_TO_STAGE
// goes to the child and every descendant when the container is on the stage. Removal sends
// REMOVED and REMOVED_FROM_STAGE the same way, before the child leaves the list.
class DisplayObjectContainer : public InteractiveObject {
  public:
    ~DisplayObjectContainer() override;

    template <class T>
    requires std::is_base_of_v<DisplayObject, T> std::shared_ptr<T> addChild(
        std::shared_ptr<T> child) {
        insertChild(child, -1);
        return child;
    }
    template <class T>
    requires std::is_base_of_v<DisplayObject, T> std::shared_ptr<T> addChildAt(
        std::shared_ptr<T> child, int index) {
        insertChild(child, index);
        return child;
    }

    // Returns the removed child. Errors: not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    template <class T>
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<T>& child) {
        return removeChild(static_cast<const DisplayObject*>(child.get()));
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Removes the children in [begin, end] (end inclusive, as the display API defines it).
    void removeChildren(int beginIndex = 0, int endIndex = 0x7fffffff);

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    template <class T>
    int getChildIndex(const std::shared_ptr<T>& child) const {
        return getChildIndex(static_cast<const DisplayObject*>(child.get()));
    }
    void setChildIndex(const DisplayObject* child, int index);
    template <class T>
    void setChildIndex(const std::shared_ptr<T>& child, int index) {
        setChildIndex(static_cast<const DisplayObject*>(child.get()), index);
    }
    void swapChildrenAt(int index1, int index2);
    // True for the container itself and for any descendant.
    bool contains(const DisplayObject* child) const;
    template <class T>
    bool contains(const std::shared_ptr<T>& child) const {
        return contains(static_cast<const DisplayObject*>(child.get()));
    }

    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

  protected:
    void accumulateBounds(const Matrix& toSpace, bool withStrokes,
                          std::optional<Rectangle>& acc) const override;

  public:
    bool hitTestShape(const Matrix& toStage, const Point& stagePoint) const override;

  private:
    // index -1 appends.
    void insertChild(std::shared_ptr<DisplayObject> child, int index);
    void checkIndex(int index, int size) const;
    std::shared_ptr<DisplayObject> detach(std::size_t index);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
};

}  // namespace rt

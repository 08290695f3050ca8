#pragma once

#include <memory>

#include "runtime/display/InteractiveObject.h"

namespace rt {

// A button made of four display objects: it shows upState, overState while the pointer is over
// it and downState while pressed; hitTestState is the area that catches the pointer (never
// drawn). The state objects are not children: they have no parent and send no stage events.
class SimpleButton : public InteractiveObject {
  public:
    enum class Phase { Up, Over, Down };

    SimpleButton(std::shared_ptr<DisplayObject> upState = nullptr,
                 std::shared_ptr<DisplayObject> overState = nullptr,
                 std::shared_ptr<DisplayObject> downState = nullptr,
                 std::shared_ptr<DisplayObject> hitTestState = nullptr);

    const std::shared_ptr<DisplayObject>& upState() const { return up_; }
    const std::shared_ptr<DisplayObject>& overState() const { return over_; }
    const std::shared_ptr<DisplayObject>& downState() const { return down_; }
    const std::shared_ptr<DisplayObject>& hitTestState() const { return hit_; }
    void setUpState(std::shared_ptr<DisplayObject> s) { replaceState(up_, std::move(s)); }
    void setOverState(std::shared_ptr<DisplayObject> s) { replaceState(over_, std::move(s)); }
    void setDownState(std::shared_ptr<DisplayObject> s) { replaceState(down_, std::move(s)); }
    void setHitTestState(std::shared_ptr<DisplayObject> s) { replaceState(hit_, std::move(s)); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

    Phase phase() const { return phase_; }
    // The state object shown now (may be null).
    const std::shared_ptr<DisplayObject>& currentState() const;

    // Hit area test: the point in this button's space against the hit state's bounds.
    bool hitAreaContains(const Point& local) const;

    std::optional<Rectangle> ownContentBounds(bool withStrokes) const override;

  private:
    void onPointer(Event& e);
    // The shown state decides the button's bounds.
    void setPhase(Phase phase);
    static void replaceState(std::shared_ptr<DisplayObject>& slot,
                             std::shared_ptr<DisplayObject> state);

    std::shared_ptr<DisplayObject> up_, over_, down_, hit_;
    bool enabled_ = true;
    bool useHandCursor_ = true;
    bool pointerOver_ = false;
    bool pressed_ = false;
    Phase phase_ = Phase::Up;
};

}  // namespace rt

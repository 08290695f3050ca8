#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/StageScaleMode.h"

namespace rt {

class InteractiveObject;

// The root of the display list: an 800 x 480 area, fitted to the window by scaleMode. One stage
// exists at a time. Backends feed input through the inject methods (on the main thread, between
// or during frames); they pick the topmost object under a point and dispatch bubbling events to
// it, and send keyboard events to the focus (the stage itself when there is none).
class Stage : public DisplayObjectContainer {
  public:
    // Errors: a second live stage throws IllegalOperationError.
    Stage();
    ~Stage() override;
    // The live stage, or null.
    static Stage* current();

    int stageWidth() const { return stageWidth_; }
    int stageHeight() const { return stageHeight_; }
    void setStageSize(int width, int height);

    const std::string& scaleMode() const { return scaleMode_; }
    void setScaleMode(std::string mode) { scaleMode_ = std::move(mode); }
    const std::string& align() const { return align_; }
    void setAlign(std::string a) { align_ = std::move(a); }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { frameRate_ = fps; }
    // The colour drawn behind everything (0xRRGGBB).
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t c) { color_ = c & 0xFFFFFFu; }

    // The object that receives keyboard events; null when none (events then go to the stage).
    InteractiveObject* focus() const;
    // Sends FOCUS_OUT to the object losing focus and FOCUS_IN to the one gaining it (both bubble).
    void setFocus(InteractiveObject* object);

    // The topmost interactive object under a stage point that takes mouse events, or the stage.
    InteractiveObject* hitTarget(double stageX, double stageY);

    // Input, in stage coordinates.
    void injectMouseMove(double x, double y);
    void injectMouseDown(double x, double y);
    void injectMouseUp(double x, double y);
    // Touch points; the first point down while none is is the primary one, which also drives
    // the mouse events. Touch events are sent only in MultitouchInputMode::TOUCH_POINT.
    void injectTouchBegin(std::int32_t id, double x, double y);
    void injectTouchMove(std::int32_t id, double x, double y);
    void injectTouchEnd(std::int32_t id, double x, double y);
    void injectKeyDown(std::uint32_t keyCode, std::uint32_t charCode = 0,
                       std::uint32_t keyLocation = 0, bool ctrl = false, bool alt = false,
                       bool shift = false);
    void injectKeyUp(std::uint32_t keyCode, std::uint32_t charCode = 0,
                     std::uint32_t keyLocation = 0, bool ctrl = false, bool alt = false,
                     bool shift = false);

    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }

  private:
    // A weak reference to an interactive object that may be the stage itself (which need not
    // be owned by a shared pointer).
    struct Ref {
        std::weak_ptr<InteractiveObject> object;
        bool isStage = false;
        std::shared_ptr<InteractiveObject> lock() const { return object.lock(); }
        InteractiveObject* get(Stage* stage) const { return isStage ? stage : object.lock().get(); }
    };
    struct Touch {
        Ref begin;
        Ref over;
        bool primary;
    };
    Ref ref(InteractiveObject* o);

    void setHover(InteractiveObject* target, double x, double y);
    void keyEvent(const char* type, std::uint32_t keyCode, std::uint32_t charCode,
                  std::uint32_t keyLocation, bool ctrl, bool alt, bool shift);
    std::shared_ptr<InteractiveObject> hold(InteractiveObject* o);

    int stageWidth_ = 800;
    int stageHeight_ = 480;
    std::string scaleMode_ = StageScaleMode::SHOW_ALL;
    std::string align_;
    double frameRate_ = 30.0;
    std::uint32_t color_ = 0xFFFFFF;
    Ref focus_;
    Ref hover_;
    Ref pressed_;
    bool buttonDown_ = false;
    double mouseX_ = 0.0;
    double mouseY_ = 0.0;
    std::map<std::int32_t, Touch> touches_;
};

}  // namespace rt

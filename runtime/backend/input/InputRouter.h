#pragma once

#include <cstdint>
#include <map>
#include <set>

namespace rt {

class Runtime;
class ScreenOverlay;
class Stage;

// A key as a backend hands it on: the game's key code and character, where the key sits
// (a KeyLocation value) and the modifiers held.
struct KeyPress {
    std::uint32_t keyCode = 0;
    std::uint32_t charCode = 0;
    std::uint32_t location = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// The one road input takes into the game, shared by both backends: they only translate their own
// events (SDL's, a script's) into these calls. Positions are in the frame the backend shows,
// the stage itself or a device screen's picture. A device screen (Runtime::screenOverlay) sees
// every press first, in screen points; a key or touch point whose press it took keeps going to it
// until released, and what it does not take reaches the stage in stage coordinates.
// Main thread, in the tick.
class InputRouter {
  public:
    // frameWidth x frameHeight: what the backend's positions measure (the stage's own size when
    // it shows the stage).
    InputRouter(Runtime& runtime, Stage& stage, double frameWidth, double frameHeight);

    void keyDown(const KeyPress& key);
    void keyUp(const KeyPress& key);
    // The pointer moving with no button or finger down.
    void hover(double x, double y);
    void touchBegin(std::int32_t id, double x, double y);
    void touchMove(std::int32_t id, double x, double y);
    void touchEnd(std::int32_t id, double x, double y);
    // A press and release in place of the pointer's button, as the window's left button makes
    // them: the pointer moves there, and a touch point no finger holds is pressed and released.
    void click(double x, double y);

  private:
    struct At {
        double x;
        double y;
    };
    At toStage(double x, double y) const;
    At toPoints(const ScreenOverlay& overlay, double x, double y) const;
    // Calls the device screen's pointer method with the position in screen points; false when
    // there is no screen or it did not take the event.
    using PointerCall = bool (ScreenOverlay::*)(double, double);
    bool offerToScreen(PointerCall call, double x, double y);
    // Whether touch point `id` is down and the device screen took its press.
    bool screenHolds(std::int32_t id) const;

    Runtime& runtime_;
    Stage& stage_;
    double frameWidth_;
    double frameHeight_;
    std::set<std::uint32_t> keysTaken_;
    // Touch points down, each with whether the device screen took its press.
    std::map<std::int32_t, bool> touchesDown_;
};

}  // namespace rt

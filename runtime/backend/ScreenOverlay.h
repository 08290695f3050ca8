#pragma once

#include <cairo.h>

#include <cstdint>

namespace rt {

// What a simulated device draws over the game and what input it takes first. The device's screen
// is the window: the 800 x 480 stage is drawn exact-fit into the whole screen (aspect not kept)
// and the overlay over it in screen points. The input router (InputRouter) offers every pointer
// and key press to the overlay before the stage; what it does not take reaches the stage.
// Main thread only. With no overlay installed the backends behave as if this did not exist.
class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;

    // The screen in points (the unit views are laid out in) and in pixels (its resolution).
    virtual int widthPoints() const = 0;
    virtual int heightPoints() const = 0;
    virtual int widthPixels() const = 0;
    virtual int heightPixels() const = 0;

    // Draws over `cr`, which already holds the stage and whose user space is screen points.
    virtual void draw(cairo_t* cr) = 0;
    // Whether anything shown has changed since the last draw (a backend may skip a frame).
    virtual bool changed() const = 0;

    // Pointer events in screen points; true when a device view took the event. A press the
    // overlay took keeps the moves and the release that follow it.
    virtual bool pointerDown(double x, double y) = 0;
    virtual bool pointerMove(double x, double y) = 0;
    virtual bool pointerUp(double x, double y) = 0;
    // A key press with the game's key code (13 Enter, 27 Escape); true when it was taken.
    virtual bool keyDown(std::uint32_t keyCode) = 0;
};

}  // namespace rt

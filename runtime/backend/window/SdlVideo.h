#pragma once

#include <optional>
#include <stdexcept>

#include "runtime/backend/window/DesktopFit.h"

namespace rt {

// The window could not be opened (no display, no video driver).
class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// SDL's video and event subsystems on the display the window goes to, held while the object
// lives. The window and the question of the desktop's size go through this one connection: a
// display that refuses a second connection made at once (Xvfb does, now and then) would
// otherwise leave SDL on a driver that shows nothing and reports a made-up 1024 x 768 desktop.
class SdlVideo {
  public:
    // Throws WindowError when there is no display (SDL_VIDEODRIVER may ask for one explicitly,
    // the dummy driver of the tests included).
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // The desktop of the first display in pixels, or nothing when the driver cannot tell.
    std::optional<PixelSize> desktopSize() const;
};

}  // namespace rt

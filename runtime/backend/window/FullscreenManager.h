#pragma once

struct SDL_Window;

namespace rt {

// Whether the window's display has a window manager that takes full-screen requests (on X, one
// that names itself on the root window, as such managers do); other video systems are trusted.
// Its source is compiled on its own: X's headers define short macro names (None, Status ...).
bool fullscreenManaged(SDL_Window* window);

}  // namespace rt

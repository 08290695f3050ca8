#pragma once

#include <memory>

#include "runtime/display/MovieClip.h"

// A new clip showing a thin black circle outline of the given radius around its origin (the
// look of invisible crash spots and speed zones).
std::shared_ptr<rt::MovieClip> outlineCircle(double radius);

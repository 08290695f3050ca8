#pragma once

#include "runtime/render/CairoPtr.h"

namespace rt {

// A transparent ARGB32 image whose memory has already been written once: the pages of a fresh
// surface are mapped as they are first written, milliseconds for a whole frame, which belongs
// before play rather than in its first frames.
CairoSurfacePtr makeFrameSurface(int width, int height);

}  // namespace rt

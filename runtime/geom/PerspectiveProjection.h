#pragma once

#include "runtime/geom/Point.h"

namespace rt {

// Stored 3D projection settings of a display object. The 2D renderer does not apply them; they
// are kept so that code which sets and reads them sees its values.
struct PerspectiveProjection {
    double fieldOfView = 55.0;  // degrees
    Point projectionCenter{400.0, 240.0};
    double focalLength = 0.0;  // 0: derived from the field of view by the 3D pipeline
};

}  // namespace rt

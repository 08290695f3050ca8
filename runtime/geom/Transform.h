#pragma once

#include <optional>

#include "runtime/geom/Matrix.h"
#include "runtime/geom/PerspectiveProjection.h"

namespace rt {

class DisplayObject;

// A view of a display object's transform, as `obj.transform()` hands it out.
class Transform {
  public:
    explicit Transform(DisplayObject& owner) : owner_(owner) {}

    Matrix matrix() const;
    void setMatrix(const Matrix& m);
    Matrix concatenatedMatrix() const;
    PerspectiveProjection& perspectiveProjection();
    void setPerspectiveProjection(std::optional<PerspectiveProjection> p);

  private:
    DisplayObject& owner_;
};

}  // namespace rt

/*
 * Every accessor forwards to the owning display object, so a Transform holds no state of its own
 * and must not outlive the object it refers to.
 */
#include "runtime/geom/Transform.h"

#include "runtime/display/DisplayObject.h"

namespace rt {

Matrix Transform::matrix() const {
    return owner_.matrix();
}
void Transform::setMatrix(const Matrix& m) {
    owner_.setMatrix(m);
}
Matrix Transform::concatenatedMatrix() const {
    return owner_.concatenatedMatrix();
}
PerspectiveProjection& Transform::perspectiveProjection() {
    return owner_.perspectiveProjection();
}
void Transform::setPerspectiveProjection(std::optional<PerspectiveProjection> p) {
    owner_.setPerspectiveProjection(std::move(p));
}

}  // namespace rt

/*
 * Holds a display object's transform, its cached stage matrix and bounds, its hit tests and its
 * ENTER_FRAME registration. The x and y setters write the matrix translation directly, scale and
 * rotation rebuild the matrix from the stored components, and setMatrix derives those components
 * back from a matrix. Each matrix or parent change takes a new TransformStamp and invalidates the
 * parent chain's bounds caches, so stageMatrix and stageBox can tell from stamps whether their
 * cached values still hold. localBounds caches one box per stroke mode per BoundsEpoch, and
 * containers extend it through accumulateBounds. ENTER_FRAME listeners live in a per-runtime
 * LiveRegistry that listenersChanged keeps up to date and broadcastEnterFrame walks.
 */
#include "runtime/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "runtime/core/Runtime.h"
#include "runtime/display/DispatchReportingErrors.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {

// The display objects of a runtime that listen for ENTER_FRAME.
struct EnterFrameListeners {
    LiveRegistry<DisplayObject> objects;
};

// Null when no runtime exists, so registration and broadcast quietly do nothing then.
LiveRegistry<DisplayObject>* enterFrameListeners() {
    return Runtime::exists() ? &Runtime::current().state<EnterFrameListeners>().objects : nullptr;
}

// One counter for all objects, starting at 1, so the first default name is "instance1".
unsigned nextInstanceNumber = 1;

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Maps into (-180, 180]: 270 becomes -90, 540 becomes 180 and -180 becomes 180. NaN and infinities
// pass through unchanged, since fmod would turn an infinity into NaN.
double normaliseDegrees(double deg) {
    if (!std::isfinite(deg))
        return deg;
    deg = std::fmod(deg, 360.0);
    if (deg > 180.0)
        deg -= 360.0;
    if (deg <= -180.0)
        deg += 360.0;
    return deg;
}

}  // namespace

DisplayObject::DisplayObject() : name_("instance" + std::to_string(nextInstanceNumber++)) {}

DisplayObject::~DisplayObject() = default;

// Only the translation is written, so the rest of the matrix stays as it is, including any skew
// that setMatrix put in.
void DisplayObject::setX(double v) {
    x_ = v;
    matrix_.tx = v;
    matrixChanged();
}

void DisplayObject::setY(double v) {
    y_ = v;
    matrix_.ty = v;
    matrixChanged();
}

// updateMatrix builds the matrix from scale, rotation and position alone, so it replaces whatever
// setMatrix stored there.
void DisplayObject::setScaleX(double v) {
    scaleX_ = v;
    updateMatrix();
}

void DisplayObject::setScaleY(double v) {
    scaleY_ = v;
    updateMatrix();
}

void DisplayObject::setRotation(double degrees) {
    rotation_ = normaliseDegrees(degrees);
    updateMatrix();
}

void DisplayObject::updateMatrix() {
    matrix_ = Matrix::fromTransform(scaleX_, scaleY_, rotation_ * kDegToRad, x_, y_);
    matrixChanged();
}

// Scale comes from the column lengths, and the sign of the determinant marks a mirror. Example:
// a=0, b=2, c=-2, d=0 gives scaleX 2, scaleY 2, determinant 4 and rotation atan2(2, 0) = 90.
// Example: a=1, d=-1 gives scaleY -1 and rotation 0.
void DisplayObject::setMatrix(const Matrix& m) {
    matrixChanged();
    matrix_ = m;
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::hypot(m.a, m.b);
    scaleY_ = std::hypot(m.c, m.d);
    if (m.a * m.d - m.b * m.c < 0)
        scaleY_ = -scaleY_;
    rotation_ = normaliseDegrees(std::atan2(m.b, m.a) / kDegToRad);
}

// The width of the parent-space box around the local bounds, or 0 when there is no content.
double DisplayObject::width() const {
    auto b = localBounds();
    return b ? matrix_.transformRect(*b).width : 0.0;
}

double DisplayObject::height() const {
    auto b = localBounds();
    return b ? matrix_.transformRect(*b).height : 0.0;
}

// Scales scaleX by the ratio of the wanted width to the current width. Example: local width 50 and
// scaleX 2 give a current width of 100, and asking for 150 sets scaleX to 2 * 150 / 100 = 3.
// Without content, or with zero width, nothing changes.
void DisplayObject::setWidth(double w) {
    auto b = localBounds();
    if (!b || b->width == 0.0)
        return;
    double current = matrix_.transformRect(*b).width;
    // Without rotation this is w / local width, keeping the sign of a mirrored object.
    if (current == 0.0)
        return;
    setScaleX(scaleX_ * w / current);
}

void DisplayObject::setHeight(double h) {
    auto b = localBounds();
    if (!b || b->height == 0.0)
        return;
    double current = matrix_.transformRect(*b).height;
    if (current == 0.0)
        return;
    setScaleY(scaleY_ * h / current);
}

// The cache holds only while it was ever made and no node from here to the top has a stamp newer
// than it. Example: a matrix cached at 10 is rebuilt once an ancestor moves and takes stamp 11.
// The check walks the whole chain on every call.
const Matrix& DisplayObject::stageMatrix() const {
    const std::uint64_t at = stageMatrixAt_;
    bool current = at != 0;
    for (const DisplayObject* node = this; current && node; node = node->parent_)
        current = node->transformStamp_ <= at;
    if (!current) {
        // Multiplied from this object up, always in the same order, so that a cached matrix is
        // bit for bit the one a fresh walk gives.
        Matrix m = matrix_;
        for (const DisplayObject* p = parent_; p; p = p->parent_)
            m.concat(p->matrix_);
        stageMatrix_ = m;
        stageMatrixAt_ = TransformStamp::current();
    }
    return stageMatrix_;
}

// stageMatrix runs first so that stageMatrixAt_ is current. localBounds runs before the comparison
// because it may raise boundsMade_, and the box is rebuilt only when the matrix was remade or the
// stroked box was recomputed.
const std::optional<Rectangle>& DisplayObject::stageBox() const {
    const Matrix& toStage = stageMatrix();
    const auto local = localBounds();
    if (stageBoxMatrixAt_ != stageMatrixAt_ || stageBoxBoundsMade_ != boundsMade_) {
        stageBox_ = local ? std::optional(toStage.transformRect(*local)) : std::nullopt;
        stageBoxMatrixAt_ = stageMatrixAt_;
        stageBoxBoundsMade_ = boundsMade_;
    }
    return stageBox_;
}

// The new stamp makes the cached stage matrix stale for this object and every descendant, since
// their walks pass through it.
void DisplayObject::setParent(DisplayObjectContainer* parent) {
    parent_ = parent;
    transformStamp_ = TransformStamp::next();
}

// Created lazily, so hasPerspectiveProjection stays false until the first call.
PerspectiveProjection& DisplayObject::perspectiveProjection() {
    if (!perspective_)
        perspective_ = std::make_unique<PerspectiveProjection>();
    return *perspective_;
}

void DisplayObject::setPerspectiveProjection(std::optional<PerspectiveProjection> p) {
    perspective_ = p ? std::make_unique<PerspectiveProjection>(*p) : nullptr;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_)
        top = top->parent_;
    return const_cast<Stage*>(dynamic_cast<const Stage*>(top));
}

// Keeps the node just below the top. Example: for stage > A > B > this it returns A. For the stage
// itself `below` stays null and the stage is returned.
DisplayObject* DisplayObject::root() const {
    const DisplayObject* node = this;
    const DisplayObject* below = nullptr;
    while (node->parent_) {
        below = node;
        node = node->parent_;
    }
    if (!dynamic_cast<const Stage*>(node))
        return nullptr;
    return const_cast<DisplayObject*>(below ? below : node);
}

Point DisplayObject::localToGlobal(const Point& p) const {
    return concatenatedMatrix().transformPoint(p);
}

Point DisplayObject::globalToLocal(const Point& p) const {
    return concatenatedMatrix().inverted().transformPoint(p);
}

std::optional<Rectangle> DisplayObject::ownContentBounds(bool /*withStrokes*/) const {
    return std::nullopt;
}

// The base adds only the object's own content. Containers add their children on top of this.
void DisplayObject::accumulateBounds(const Matrix& toSpace, bool withStrokes,
                                     std::optional<Rectangle>& acc) const {
    if (auto own = ownContentBounds(withStrokes)) {
        Rectangle r = toSpace.transformRect(*own);
        acc = acc ? acc->united(r) : r;
    }
}

// An object's own local bounds do not depend on its own matrix, so only the parent's box and its
// ancestors' are invalidated, not this object's.
void DisplayObject::matrixChanged() {
    transformStamp_ = TransformStamp::next();
    if (parent_)
        parent_->invalidateBounds();
    else
        BoundsEpoch::markChanged();  // a parentless object may be a button's state
}

// Climbs the ancestors and clears both cache slots of each one. It stops at the first node whose
// two slots are both stale already, and in that case markChanged is skipped.
void DisplayObject::invalidateBounds() {
    const std::uint64_t now = BoundsEpoch::current();
    DisplayObject* node = this;
    for (;;) {
        CachedBounds* cached = node->cachedBounds_;
        // A parent's box is only ever computed from its children's, so above a stale box
        // every box is stale already.
        if (cached[0].epoch != now && cached[1].epoch != now)
            return;
        // Epoch 0 marks a slot stale.
        cached[0].epoch = cached[1].epoch = 0;
        if (!node->parent_)
            break;
        node = node->parent_;
    }
    // A tree off the stage may be a button's state, whose box the button borrows without
    // being its parent.
    if (!dynamic_cast<Stage*>(node))
        BoundsEpoch::markChanged();
}

// Slot 0 holds the box without strokes and slot 1 the box with them. Only recomputing the stroked
// box raises boundsMade_, because stageBox and BoxStamp depend on that box alone.
std::optional<Rectangle> DisplayObject::localBounds(bool withStrokes) const {
    CachedBounds& cached = cachedBounds_[withStrokes ? 1 : 0];
    if (cached.epoch != BoundsEpoch::current()) {
        cached = {BoundsEpoch::current(), computeLocalBounds(withStrokes)};
        if (withStrokes)
            ++boundsMade_;
    }
    return cached.box;
}

// Uses the identity matrix, so the result is in this object's own space. Only this level skips the
// cache: a container's accumulateBounds still reads each child's cached localBounds.
std::optional<Rectangle> DisplayObject::computeLocalBounds(bool withStrokes) const {
    std::optional<Rectangle> acc;
    accumulateBounds(Matrix(), withStrokes, acc);
    return acc;
}

namespace {

// Maps obj's space to its topmost ancestor's space, then through the inverse of target's
// concatenated matrix. When target is obj itself the identity is used.
Rectangle boundsIn(const DisplayObject& obj, const DisplayObject* target, bool withStrokes) {
    Matrix toTarget;
    if (target != &obj) {
        toTarget = obj.concatenatedMatrix();
        if (target)
            toTarget.concat(target->concatenatedMatrix().inverted());
    }
    auto local = obj.localBounds(withStrokes);
    if (!local) {
        // No content: an empty rectangle at the object's origin.
        Point o = toTarget.transformPoint({0, 0});
        // Example: an object at (10, 20) under the stage, measured in stage space, gives {10, 20,
        // 0, 0}.
        return {o.x, o.y, 0, 0};
    }
    return toTarget.transformRect(*local);
}

}  // namespace

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return boundsIn(*this, targetSpace ? targetSpace : this, true);
}

Rectangle DisplayObject::getRect(const DisplayObject* targetSpace) const {
    return boundsIn(*this, targetSpace ? targetSpace : this, false);
}

// The edges count as inside. With shapeFlag the test goes through hitTestShape and the
// concatenated matrix instead of the cached box.
bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    if (shapeFlag)
        return hitTestShape(concatenatedMatrix(), {x, y});
    const auto& r = stageBox();
    if (!r)
        return false;
    return x >= r->left() && x <= r->right() && y >= r->top() && y <= r->bottom();
}

// Maps the stage point back into local space and tests it against the stroked content box, edges
// included.
bool DisplayObject::hitTestShape(const Matrix& toStage, const Point& stagePoint) const {
    auto own = ownContentBounds(true);
    if (!own)
        return false;
    Point p = toStage.inverted().transformPoint(stagePoint);
    return p.x >= own->left() && p.x <= own->right() && p.y >= own->top() && p.y <= own->bottom();
}

// Boxes that only touch at an edge count as overlapping.
bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    const auto& a = stageBox();
    if (!a)
        return false;
    const auto& b = other.stageBox();
    if (!b)
        return false;
    return a->left() <= b->right() && b->left() <= a->right() && a->top() <= b->bottom() &&
           b->top() <= a->bottom();
}

EventDispatcher* DisplayObject::eventParent() const {
    return parent_;
}

// The handle is kept while any ENTER_FRAME listener remains, so adding more listeners does not
// move the object in the broadcast order.
void DisplayObject::listenersChanged(const std::string& type) {
    if (type != Event::ENTER_FRAME)
        return;
    bool listening = hasEventListener(Event::ENTER_FRAME);
    if (listening && !enterFrameEntry_) {
        if (auto* listeners = enterFrameListeners())
            enterFrameEntry_ = listeners->add(this);
    } else if (!listening) {
        enterFrameEntry_.reset();
    }
}

// A single Event is dispatched to each registered object in turn, through the to-target variant so
// that errors are reported.
void DisplayObject::broadcastEnterFrame() {
    auto* listeners = enterFrameListeners();
    if (!listeners)
        return;
    Event event(Event::ENTER_FRAME);
    listeners->forEach([&](DisplayObject& obj) { dispatchToTargetReportingErrors(obj, event); });
}

std::size_t DisplayObject::enterFrameListenerCount() {
    auto* listeners = enterFrameListeners();
    return listeners ? listeners->size() : 0;
}

}  // namespace rt

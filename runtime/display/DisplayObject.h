#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/core/LiveRegistry.h"
#include "runtime/display/BoundsEpoch.h"
#include "runtime/display/TransformStamp.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/PerspectiveProjection.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/geom/Transform.h"

namespace rt {

class DisplayObjectContainer;
class Stage;

// Base of everything on the display list. Position, scale and rotation (degrees) make up the
// object's matrix in its parent's space. A container owns its children; a child knows its parent
// by a plain pointer that the parent clears when it lets go.
//
// Bounds come from content geometry (paths with half their stroke, bitmap and text boxes,
// children), never from pixels. Invisible children count in bounds, as they do in the display
// API this runtime follows; they are only skipped by mouse and touch picking.
class DisplayObject : public EventDispatcher {
  public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    // Degrees, normalised to (-180, 180].
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    virtual void setX(double v);
    virtual void setY(double v);
    virtual void setScaleX(double v);
    virtual void setScaleY(double v);
    virtual void setRotation(double degrees);
    void setAlpha(double v) { alpha_ = v; }
    void setVisible(bool v) { visible_ = v; }

    // Size of the bounds in the parent's space; setting it changes the scale.
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // The local-to-parent matrix.
    const Matrix& matrix() const { return matrix_; }
    // Sets the matrix; x, y, scale and rotation are derived from it.
    virtual void setMatrix(const Matrix& m);
    Transform transform() { return Transform(*this); }
    // Local to stage (or, off the display list, to the topmost ancestor's space). Cached until
    // this object or an ancestor moves or changes parent (see TransformStamp).
    Matrix concatenatedMatrix() const { return stageMatrix(); }

    // The 3D projection stored on this object (created with defaults on first use).
    PerspectiveProjection& perspectiveProjection();
    bool hasPerspectiveProjection() const { return perspective_ != nullptr; }
    void setPerspectiveProjection(std::optional<PerspectiveProjection> p);

    DisplayObjectContainer* parent() const { return parent_; }
    // The stage when this object is on the display list, else null.
    Stage* stage() const;
    // On the display list: the stage's child that holds this object (the stage for the stage
    // itself). Off the display list: null.
    DisplayObject* root() const;

    Point localToGlobal(const Point& p) const;
    Point globalToLocal(const Point& p) const;

    // Bounds in targetSpace (this object's own space when null). getRect leaves strokes out.
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle getRect(const DisplayObject* targetSpace) const;
    // Stage point test. With shapeFlag false against the stage-space bounding box; with it true
    // against the boxes of the individual pieces of content.
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    // True when the two objects' stage-space bounding boxes overlap.
    bool hitTestObject(const DisplayObject& other) const;

    // Dispatches ENTER_FRAME to every display object of the current runtime that listens for it,
    // on or off the display list, in the order their first such listener was added. An object
    // that starts listening while no runtime exists is not reached.
    static void broadcastEnterFrame();
    static std::size_t enterFrameListenerCount();

    // Content bounds in local space, children included; nullopt when there is no content.
    // Cached until anything on a display list changes (see BoundsEpoch).
    std::optional<Rectangle> localBounds(bool withStrokes = true) const;
    // localBounds(true) when its cache is current, else null: for a caller that would rather
    // do without than recompute it.
    const std::optional<Rectangle>* currentLocalBounds() const {
        return cachedBounds_[1].epoch == BoundsEpoch::current() ? &cachedBounds_[1].box : nullptr;
    }
    // The same, recomputed from the content without any cache (for checks).
    std::optional<Rectangle> computeLocalBounds(bool withStrokes = true) const;
    // What the object's box in its parent's space depends on: its matrix and its own box with
    // strokes. The same stamp means the same box there; none while that box is stale.
    struct BoxStamp {
        std::uint64_t transform;
        std::uint64_t bounds;
        bool operator==(const BoxStamp&) const = default;
    };
    std::optional<BoxStamp> boxStamp() const {
        if (cachedBounds_[1].epoch != BoundsEpoch::current())
            return std::nullopt;
        return BoxStamp{transformStamp_, boundsMade_};
    }
    // Bounds of the content this object draws itself (graphics, bitmap, text), local space.
    virtual std::optional<Rectangle> ownContentBounds(bool withStrokes) const;
    // Point test in stage space against the individual content boxes; toStage maps this
    // object's space to the stage.
    virtual bool hitTestShape(const Matrix& toStage, const Point& stagePoint) const;

    // Called by content that belongs to this object alone (its own drawing) when it changes.
    void contentChanged() { invalidateBounds(); }

  protected:
    EventDispatcher* eventParent() const override;
    void listenersChanged(const std::string& type) override;

    // Adds the bounds of everything this object contains, mapped through toSpace, to acc.
    virtual void accumulateBounds(const Matrix& toSpace, bool withStrokes,
                                  std::optional<Rectangle>& acc) const;

  private:
    friend class DisplayObjectContainer;
    // The cached concatenated matrix, brought up to date.
    const Matrix& stageMatrix() const;
    // localBounds() in the space of the concatenated matrix, cached while neither changes.
    const std::optional<Rectangle>& stageBox() const;
    void setParent(DisplayObjectContainer* parent);
    void updateMatrix();
    // The parent's box may have changed.
    void matrixChanged();
    // This object's box and those of its ancestors may have changed.
    void invalidateBounds();

    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    double x_ = 0.0;
    double y_ = 0.0;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    double rotation_ = 0.0;
    double alpha_ = 1.0;
    bool visible_ = true;
    Matrix matrix_;
    // localBounds without and with strokes, valid while their epoch is current (0: stale).
    struct CachedBounds {
        std::uint64_t epoch = 0;
        std::optional<Rectangle> box;
    };
    mutable CachedBounds cachedBounds_[2];
    // Counts the computations of the box with strokes, so that boxes made from it know theirs.
    mutable std::uint64_t boundsMade_ = 0;
    // The stamp of the last change of the matrix or the parent.
    std::uint64_t transformStamp_ = 0;
    // The concatenated matrix and the counter when it was made (0: never).
    mutable std::uint64_t stageMatrixAt_ = 0;
    mutable Matrix stageMatrix_;
    // stageBox() and what it was made from.
    mutable std::uint64_t stageBoxMatrixAt_ = 0;
    mutable std::uint64_t stageBoxBoundsMade_ = 0;
    mutable std::optional<Rectangle> stageBox_;
    std::unique_ptr<PerspectiveProjection> perspective_;
    LiveRegistry<DisplayObject>::Handle enterFrameEntry_;
};

}  // namespace rt

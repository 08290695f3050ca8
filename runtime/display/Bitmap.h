/*
 * A display object that shows a shared BitmapData at its origin; its content box is the image's
 * width and height. Replacing the bitmap data starts a new bounds epoch, so cached boxes are
 * recomputed. Pixel snapping and smoothing are only stored here and take no part in bounds.
 */
#pragma once

#include <memory>
#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/BoundsEpoch.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/PixelSnapping.h"

namespace rt {

// Shows a BitmapData at (0, 0) of its own space. Not interactive.
class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr,
                    std::string pixelSnapping = PixelSnapping::AUTO, bool smoothing = false)
        : bitmapData_(std::move(bitmapData)),
          pixelSnapping_(std::move(pixelSnapping)),
          smoothing_(smoothing) {}

    const std::shared_ptr<BitmapData>& bitmapData() const { return bitmapData_; }
    void setBitmapData(std::shared_ptr<BitmapData> d) {
        // Image data of another size changes the bounds of this object and its ancestors, which
        // cannot be marked individually from here.
        BoundsEpoch::markChanged();
        bitmapData_ = std::move(d);
    }
    const std::string& pixelSnapping() const { return pixelSnapping_; }
    void setPixelSnapping(std::string v) { pixelSnapping_ = std::move(v); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }

    // The image box; nothing when there is no bitmap data or it was disposed.
    std::optional<Rectangle> ownContentBounds(bool /*withStrokes*/) const override {
        // width() on a disposed BitmapData throws, so disposal is checked first and yields no box.
        if (!bitmapData_ || bitmapData_->disposed())
            return std::nullopt;
        return Rectangle(0, 0, bitmapData_->width(), bitmapData_->height());
    }

  private:
    std::shared_ptr<BitmapData> bitmapData_;
    std::string pixelSnapping_;
    bool smoothing_;
};

}  // namespace rt

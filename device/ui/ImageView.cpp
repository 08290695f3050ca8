/*
 * Holds an optional decoded image and paints it stretched to fill the view's bounds. Replacing the
 * image marks the view tree as changed, and an empty or zero-sized image draws nothing.
 */
#include "device/ui/ImageView.h"

#include "device/ui/ViewChanges.h"

namespace dev {

ImageView::ImageView(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void ImageView::setImage(std::optional<Image> image) {
    image_ = std::move(image);
    ViewChanges::mark();
}

void ImageView::drawContent(cairo_t* cr, double alpha) const {
    if (!image_ || !image_->surface() || image_->pixelWidth() == 0 || image_->pixelHeight() == 0)
        return;
    const Rect b = bounds();
    cairo_save(cr);
    cairo_translate(cr, b.origin.x, b.origin.y);
    // Maps pixel space onto the bounds without keeping the aspect ratio: a 100 x 50 image in a 200
    // x 200 view is scaled 2 across and 4 down.
    cairo_scale(cr, b.size.width / image_->pixelWidth(), b.size.height / image_->pixelHeight());
    cairo_set_source_surface(cr, image_->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Padding repeats the edge pixels, so the filter does not blend the image's border with
    // transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, image_->pixelWidth(), image_->pixelHeight());
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

}  // namespace dev

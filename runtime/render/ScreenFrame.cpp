/*
 * Composes a simulated screen into its own ARGB32 surface of fixed pixel size. compose first
 * stretches the rendered stage to fill the whole frame and then has the overlay draw on top in its
 * point space; pixels, stride and writePng read that surface.
 */
#include "runtime/render/ScreenFrame.h"

#include <stdexcept>
#include <string>

#include "runtime/backend/ScreenOverlay.h"
#include "runtime/render/PngFile.h"

namespace rt {

ScreenFrame::ScreenFrame(int widthPixels, int heightPixels)
    : width_(widthPixels),
      height_(heightPixels),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPixels, heightPixels)),
      cr_(cairo_create(surface_.get())) {}

void ScreenFrame::compose(cairo_surface_t* stage, ScreenOverlay& overlay) {
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    const int stageWidth = cairo_image_surface_get_width(stage);
    const int stageHeight = cairo_image_surface_get_height(stage);
    // Each axis is scaled on its own; an 800 x 480 stage into a 1170 x 540 screen scales by 1.4625
    // and 1.125, so the aspect ratio is not kept.
    cairo_scale(cr, static_cast<double>(width_) / stageWidth,
                static_cast<double>(height_) / stageHeight);
    cairo_set_source_surface(cr, stage, 0, 0);
    // Bilinear: the stage is only ever stretched by small factors, and a frame must stay cheap.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // PAD repeats the edge pixels outward, so bilinear sampling at the border does not blend in
    // transparent pixels.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // SOURCE replaces every pixel instead of blending over the previous frame, so no clear is
    // needed first.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);

    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Maps the overlay's points onto the frame's pixels on each axis.
    cairo_scale(cr, static_cast<double>(width_) / overlay.widthPoints(),
                static_cast<double>(height_) / overlay.heightPoints());
    overlay.draw(cr);
    cairo_restore(cr);
    // Flushing makes what cairo drew visible to direct reads through pixels() and to writePng.
    cairo_surface_flush(surface_.get());
}

const std::uint8_t* ScreenFrame::pixels() const {
    return cairo_image_surface_get_data(surface_.get());
}

int ScreenFrame::stride() const {
    return cairo_image_surface_get_stride(surface_.get());
}

void ScreenFrame::writePng(const std::filesystem::path& path) const {
    writePngFile(surface_.get(), path);
}

}  // namespace rt

#include "runtime/content/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/core/Errors.h"
#include "runtime/display/BitmapData.h"

#if defined(__SANITIZE_ADDRESS__)
// librsvg lays out SVG text through fontconfig, which keeps its configuration for the life of the
// process. Weak, so that another part of the runtime may give the same suppression.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace rt::content {

namespace {

// Owns a librsvg handle for one file.
class SvgHandle {
  public:
    explicit SvgHandle(const std::filesystem::path& file) {
        GError* error = nullptr;
        handle_ = rsvg_handle_new_from_file(file.c_str(), &error);
        if (!handle_) {
            std::string why = error ? error->message : "unknown error";
            if (error)
                g_error_free(error);
            throw Error(file.string() + ": cannot read SVG: " + why);
        }
    }
    ~SvgHandle() { g_object_unref(handle_); }
    SvgHandle(const SvgHandle&) = delete;
    SvgHandle& operator=(const SvgHandle&) = delete;
    RsvgHandle* get() const { return handle_; }

  private:
    RsvgHandle* handle_;
};

// Refuses a size that no bitmap may have, before any memory is asked for it.
void requireBitmapSize(const std::filesystem::path& file, double width, double height) {
    if (BitmapData::sizeAllowed(width, height))
        return;
    char size[64];
    std::snprintf(size, sizeof size, "%g x %g", width, height);
    throw Error(file.string() + ": a drawing of " + size +
                " pixels is larger than a bitmap may be (" + std::to_string(BitmapData::MAX_SIDE) +
                " pixels a side, " + std::to_string(BitmapData::MAX_PIXELS) + " in all)");
}

}  // namespace

namespace {

// Draws an open SVG into width x height pixels, its declared size stretched onto that box.
std::shared_ptr<PixelBuffer> render(const std::filesystem::path& file, const SvgHandle& svg,
                                    int width, int height) {
    auto pixels = std::make_shared<PixelBuffer>(width, height, 0u);
    // Render straight into the buffer: its layout is that of a cairo ARGB32 surface.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        pixels->data(), CAIRO_FORMAT_ARGB32, width, height, pixels->stride());
    cairo_t* cr = cairo_create(surface);
    double iw = width, ih = height;
    if (rsvg_handle_get_intrinsic_size_in_pixels(svg.get(), &iw, &ih) && iw > 0 && ih > 0) {
        // Stretch the declared size onto the requested box (a bitmap made at another size).
        cairo_scale(cr, width / iw, height / ih);
    } else {
        iw = width;
        ih = height;
    }
    RsvgRectangle viewport{0, 0, iw, ih};
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(svg.get(), cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!ok) {
        std::string why = error ? error->message : "unknown error";
        if (error)
            g_error_free(error);
        throw Error(file.string() + ": cannot draw SVG: " + why);
    }
    return pixels;
}

}  // namespace

std::shared_ptr<PixelBuffer> rasteriseSvg(const std::filesystem::path& file) {
    SvgHandle svg(file);
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(svg.get(), &w, &h) || w <= 0 || h <= 0) {
        throw Error(file.string() + ": SVG has no width and height in pixels");
    }
    const double width = std::ceil(w - 1e-6), height = std::ceil(h - 1e-6);
    requireBitmapSize(file, width, height);
    return render(file, svg, static_cast<int>(width), static_cast<int>(height));
}

std::shared_ptr<PixelBuffer> rasteriseSvg(const std::filesystem::path& file, int width,
                                          int height) {
    requireBitmapSize(file, width, height);
    SvgHandle svg(file);
    return render(file, svg, width, height);
}

}  // namespace rt::content

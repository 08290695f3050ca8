#include "device/ui/Image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

#include "device/ui/JpegLayout.h"
#include "device/ui/PngLayout.h"
#include "runtime/storage/RegularFile.h"

namespace dev {

namespace {

// Whether a picture of this size is within the bounds decoded.
bool withinBounds(long long width, long long height) {
    return width > 0 && height > 0 && width <= Image::maxSide && height <= Image::maxSide &&
           width * height <= Image::maxPixels;
}

// gdk-pixbuf's name of the format the bytes are, checked from their own structure before any
// decoding; null when they are no whole picture within the bounds, or one that would take more
// work than a picture is worth. PNG and JPEG only, so that no other of gdk-pixbuf's loaders
// ever sees bytes from outside. gdk-pixbuf decodes a picture cut short without an error, its
// missing rows blank, so a picture must reach its end and hold every row.
const char* checkedFormatOf(std::span<const std::uint8_t> bytes) {
    if (const auto png = readPngLayout(bytes))
        return withinBounds(png->width, png->height) && holdsEveryRow(*png) ? "png" : nullptr;
    if (const auto jpeg = readJpegLayout(bytes)) {
        const long long pixels = static_cast<long long>(jpeg->width) * jpeg->height;
        return withinBounds(jpeg->width, jpeg->height) && jpeg->scans <= Image::maxScans &&
                       jpeg->scans * pixels <= Image::maxScanPixels
                   ? "jpeg"
                   : nullptr;
    }
    return nullptr;
}

// What the loader reported while it read.
struct Progress {
    bool tooLarge = false;
};

// Called with the size the loader read from the picture's header, before it takes any pixel
// memory: the bounds again, on the library's own reading. A picture too large is made 0 x 0,
// which the PNG and JPEG loaders refuse as an error.
void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto& progress = *static_cast<Progress*>(data);
    if (!withinBounds(width, height)) {
        progress.tooLarge = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

// gdk-pixbuf's rows of straight RGB(A) bytes into cairo's premultiplied native-endian words;
// null when cairo cannot make the surface.
cairo_surface_t* toSurface(GdkPixbuf* pixbuf) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool hasAlpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* from = gdk_pixbuf_read_pixels(pixbuf);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    unsigned char* to = cairo_image_surface_get_data(surface);
    const int toStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const guchar* in = from + static_cast<std::ptrdiff_t>(y) * stride;
        auto* out =
            reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(y) * toStride);
        for (int x = 0; x < width; ++x, in += channels) {
            const std::uint32_t a = hasAlpha ? in[3] : 255;
            const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[x] = a << 24 | pre(in[0]) << 16 | pre(in[1]) << 8 | pre(in[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, double scale) {
    const char* format = checkedFormatOf(bytes);
    if (!format)
        return std::nullopt;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(format, nullptr);
    if (!loader)
        return std::nullopt;
    Progress progress;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), &progress);
    GError* error = nullptr;
    const bool written = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &error) &&
                         gdk_pixbuf_loader_close(loader, &error);
    if (error)
        g_error_free(error);
    if (!written)
        gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = written ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    std::optional<Image> image;
    if (pixbuf && !progress.tooLarge && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8) {
        if (cairo_surface_t* surface = toSurface(pixbuf)) {
            image.emplace();
            image->surface_.reset(surface, cairo_surface_destroy);
            image->scale_ = scale > 0 ? scale : 1.0;
        }
    }
    g_object_unref(loader);
    return image;
}

std::optional<Image> Image::fromFile(const std::filesystem::path& file) {
    const rt::FileRead read = rt::readRegularFile(file, maxFileBytes);
    if (read.outcome != rt::FileRead::Outcome::Read)
        return std::nullopt;
    const std::string stem = file.stem().string();
    return decode(
        std::span(reinterpret_cast<const std::uint8_t*>(read.text.data()), read.text.size()),
        stem.ends_with("@2x") ? 2.0 : 1.0);
}

int Image::pixelWidth() const {
    return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0;
}

int Image::pixelHeight() const {
    return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0;
}

Size Image::size() const {
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

}  // namespace dev

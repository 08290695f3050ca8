#include "device/ui/Image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace dev {

namespace {

// gdk-pixbuf's rows of straight RGB(A) bytes into cairo's premultiplied native-endian words.
cairo_surface_t* toSurface(GdkPixbuf* pixbuf) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool hasAlpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* from = gdk_pixbuf_read_pixels(pixbuf);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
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
    if (bytes.empty())
        return std::nullopt;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GError* error = nullptr;
    const bool written = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &error) &&
                         gdk_pixbuf_loader_close(loader, &error);
    if (!written) {
        if (error)
            g_error_free(error);
        gdk_pixbuf_loader_close(loader, nullptr);
        g_object_unref(loader);
        return std::nullopt;
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    std::optional<Image> image;
    if (pixbuf && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8) {
        image.emplace();
        image->surface_.reset(toSurface(pixbuf), cairo_surface_destroy);
        image->scale_ = scale > 0 ? scale : 1.0;
    }
    g_object_unref(loader);
    return image;
}

std::optional<Image> Image::fromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const std::string stem = file.stem().string();
    return decode(bytes, stem.ends_with("@2x") ? 2.0 : 1.0);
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

#include "device/ui/Image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "runtime/storage/RegularFile.h"

namespace dev {

namespace {

// gdk-pixbuf's rows of straight RGB(A) bytes into cairo's premultiplied native-endian words.
// gdk-pixbuf's name of the format the bytes start as: PNG and JPEG only, so that no other of
// its loaders ever sees bytes from outside.
const char* formatOf(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t jpeg[] = {0xff, 0xd8, 0xff};
    if (bytes.size() >= sizeof png && std::equal(std::begin(png), std::end(png), bytes.begin()))
        return "png";
    if (bytes.size() >= sizeof jpeg && std::equal(std::begin(jpeg), std::end(jpeg), bytes.begin()))
        return "jpeg";
    return nullptr;
}

// Whether the bytes reach the picture's end: gdk-pixbuf decodes a picture cut short without an
// error, its missing rows blank. A PNG's chunks (length, type, data, checksum) must lead to its
// IEND chunk; a JPEG must end with its end-of-image marker.
bool reachesItsEnd(std::span<const std::uint8_t> bytes, const std::string_view format) {
    if (format == "jpeg")
        return bytes.size() >= 4 && bytes[bytes.size() - 2] == 0xff && bytes.back() == 0xd9;
    std::size_t at = 8;  // past the signature
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = std::uint32_t(bytes[at]) << 24 |
                                     std::uint32_t(bytes[at + 1]) << 16 |
                                     std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (std::equal(bytes.begin() + at + 4, bytes.begin() + at + 8, "IEND"))
            return true;
        if (length > bytes.size() - at - 12)
            return false;
        at += 12 + length;
    }
    return false;
}

// Whether a JPEG's frame is Huffman-coded (baseline, extended or progressive), read from the
// segments before it. libjpeg's arithmetic decoder can spin without end on a damaged stream, and
// browsers do not decode arithmetic-coded or lossless pictures, so no ad server sends them.
bool isHuffmanCoded(std::span<const std::uint8_t> bytes) {
    std::size_t at = 2;  // past the start-of-image marker
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xff)
            return false;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xff) {  // a fill byte before a marker
            ++at;
            continue;
        }
        // Every start of frame is 0xc0 to 0xcf, but for 0xc4 (Huffman tables) and 0xcc
        // (arithmetic conditioning); 0xc8 is reserved.
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xcc)
            return marker <= 0xc2;
        // A scan, the end, or a marker without a length before any frame.
        if (marker == 0xda || marker == 0xd9 || (marker >= 0xd0 && marker <= 0xd8) || marker < 0xc0)
            return false;
        const std::size_t length = std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2)
            return false;
        at += 2 + length;  // the length counts its own two bytes
    }
    return false;
}

// What the loader reported while it read.
struct Progress {
    bool tooLarge = false;
};

// Called with the size from the picture's header, before any pixel memory is taken: a picture
// too large is made 0 x 0, which the PNG and JPEG loaders refuse as an error.
void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto& progress = *static_cast<Progress*>(data);
    if (width <= 0 || height <= 0 || width > Image::maxSide || height > Image::maxSide ||
        static_cast<long long>(width) * height > Image::maxPixels) {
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
    const char* format = formatOf(bytes);
    if (!format || !reachesItsEnd(bytes, format) ||
        (std::string_view(format) == "jpeg" && !isHuffmanCoded(bytes)))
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

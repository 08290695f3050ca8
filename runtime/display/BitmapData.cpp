/*
 * Implements BitmapData as a handle to a premultiplied PixelBuffer shared copy-on-write. clone()
 * and the sharing constructor hand out the same buffer, and every write goes through writable(),
 * which copies the buffer when another holder exists and increments version_. Reads convert pixels
 * back to straight ARGB. Disposal drops only this instance's reference, so others sharing the
 * buffer keep it. Every later use of the disposed instance goes through check() and throws error
 * 2015.
 */
#include "runtime/display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Errors.h"
#include "runtime/display/BoundsEpoch.h"

namespace rt {

namespace {

[[noreturn]] void invalid() {
    throw ArgumentError("Error #2015: Invalid BitmapData.", 2015);
}

}  // namespace

// Compared as doubles, so a NaN side fails every comparison and is refused; 8191 x 2049 fits each
// side but exceeds MAX_PIXELS.
bool BitmapData::sizeAllowed(double width, double height) {
    return width >= 1 && height >= 1 && width <= MAX_SIDE && height <= MAX_SIDE &&
           width * height <= static_cast<double>(MAX_PIXELS);
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : transparent_(transparent) {
    if (!sizeAllowed(width, height))
        invalid();
    // An opaque bitmap forces full alpha on its fill, so its pixels never carry transparency.
    if (!transparent)
        fillColor |= 0xFF000000u;
    pixels_ = std::make_shared<PixelBuffer>(width, height, PixelBuffer::premultiply(fillColor));
}

BitmapData::BitmapData(std::shared_ptr<const PixelBuffer> pixels, bool transparent)
    : pixels_(std::move(pixels)), transparent_(transparent) {
    if (!pixels_)
        invalid();
}

void BitmapData::check() const {
    if (!pixels_)
        invalid();
}

int BitmapData::width() const {
    check();
    return pixels_->width();
}

int BitmapData::height() const {
    check();
    return pixels_->height();
}

Rectangle BitmapData::rect() const {
    return {0, 0, double(width()), double(height())};
}

const PixelBuffer& BitmapData::pixels() const {
    check();
    return *pixels_;
}

PixelBuffer& BitmapData::writable() {
    check();
    // A use count above 1 means another instance or holder shares the buffer; copying first leaves
    // their pixels unchanged.
    if (pixels_.use_count() > 1)
        pixels_ = std::make_shared<PixelBuffer>(*pixels_);
    // The version is counted even when the caller ends up writing an unchanged value.
    ++version_;
    // Only this instance holds the buffer now, so writing through it is safe.
    return const_cast<PixelBuffer&>(*pixels_);
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    check();
    // Reads outside the image yield 0, transparent black, rather than throwing.
    if (x < 0 || y < 0 || x >= pixels_->width() || y >= pixels_->height())
        return 0;
    return PixelBuffer::unpremultiply(pixels_->row(y)[x]);
}

std::uint32_t BitmapData::getPixel(int x, int y) const {
    return getPixel32(x, y) & 0xFFFFFFu;
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    check();
    if (x < 0 || y < 0 || x >= pixels_->width() || y >= pixels_->height())
        return;
    if (!transparent_)
        argb |= 0xFF000000u;
    writable().row(y)[x] = PixelBuffer::premultiply(argb);
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
    check();
    if (x < 0 || y < 0 || x >= pixels_->width() || y >= pixels_->height())
        return;
    // Keeps the pixel's current alpha and replaces only the colour channels.
    std::uint32_t alpha = getPixel32(x, y) & 0xFF000000u;
    setPixel32(x, y, alpha | (rgb & 0xFFFFFFu));
}

void BitmapData::fillRect(const Rectangle& r, std::uint32_t argb) {
    check();
    if (!transparent_)
        argb |= 0xFF000000u;
    // The rectangle is widened to whole pixels and clipped: x 1.5 with width 2 gives floor 1 and
    // ceil 3.5 = 4, so columns 1 to 3.
    int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
    int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
    int x1 = std::min(pixels_->width(), static_cast<int>(std::ceil(r.right())));
    int y1 = std::min(pixels_->height(), static_cast<int>(std::ceil(r.bottom())));
    // An empty or fully outside rectangle returns before writable(), so it neither copies a shared
    // buffer nor changes the version.
    if (x0 >= x1 || y0 >= y1)
        return;
    std::uint32_t p = PixelBuffer::premultiply(argb);
    PixelBuffer& buf = writable();
    for (int y = y0; y < y1; ++y)
        std::fill(buf.row(y) + x0, buf.row(y) + x1, p);
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    check();
    // The clone shares the buffer; the first write to either one copies it.
    return std::make_shared<BitmapData>(pixels_, transparent_);
}

void BitmapData::dispose() {
    // Disposing removes the content box of any Bitmap showing this data.
    BoundsEpoch::markChanged();
    pixels_.reset();
}

}  // namespace rt

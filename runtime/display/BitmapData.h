#pragma once

#include <cstdint>
#include <memory>

#include "runtime/core/Object.h"
#include "runtime/display/PixelBuffer.h"
#include "runtime/geom/Rectangle.h"

namespace rt {

// An image in memory. Pixels are stored premultiplied (see PixelBuffer) and may be shared by
// many BitmapData made from one source, such as every instance of one bitmap symbol: a write
// copies them first, and each instance disposes on its own. After dispose() every use throws
// the runtime's ArgumentError "Error #2015: Invalid BitmapData.".
class BitmapData : public Object {
  public:
    // The largest image the runtime makes, whatever its source: a bitmap, or a drawing
    // rasterised from a file.
    static constexpr int MAX_SIDE = 8191;                // pixels
    static constexpr long long MAX_PIXELS = 16'777'215;  // width x height
    // True when width x height pixels (NaN for unknown) lie within the limits above.
    static bool sizeAllowed(double width, double height);

    // Errors: a size outside 1..MAX_SIDE per side or above MAX_PIXELS throws ArgumentError.
    BitmapData(int width, int height, bool transparent = true,
               std::uint32_t fillColor = 0xFFFFFFFF);
    // Shares existing pixels (not copied until written).
    explicit BitmapData(std::shared_ptr<const PixelBuffer> pixels, bool transparent = true);

    int width() const;
    int height() const;
    bool transparent() const { return transparent_; }
    Rectangle rect() const;

    // Straight (not premultiplied) 0xAARRGGBB; 0 outside the image.
    std::uint32_t getPixel32(int x, int y) const;
    // 0xRRGGBB without alpha.
    std::uint32_t getPixel(int x, int y) const;
    // Ignored outside the image. An opaque bitmap keeps alpha 0xFF.
    void setPixel32(int x, int y, std::uint32_t argb);
    void setPixel(int x, int y, std::uint32_t rgb);
    void fillRect(const Rectangle& r, std::uint32_t argb);
    std::shared_ptr<BitmapData> clone() const;

    void dispose();
    bool disposed() const { return !pixels_; }

    // For the renderer. Throws when disposed.
    const PixelBuffer& pixels() const;
    // The buffer, shared (null when disposed); instances made from one source return the same.
    const std::shared_ptr<const PixelBuffer>& sharedPixels() const { return pixels_; }
    // Increases with every pixel change.
    std::uint64_t version() const { return version_; }

  private:
    PixelBuffer& writable();
    void check() const;

    std::shared_ptr<const PixelBuffer> pixels_;
    bool transparent_;
    std::uint64_t version_ = 0;
};

}  // namespace rt

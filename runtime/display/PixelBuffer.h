#pragma once

#include <cstdint>
#include <vector>

namespace rt {

// Premultiplied ARGB pixels laid out exactly as a cairo ARGB32 image surface expects them: one
// native-endian 32-bit word per pixel (alpha in the top byte), rows `stride` bytes apart, where
// stride is cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width).
class PixelBuffer {
  public:
    // Every pixel starts as premultipliedColor.
    PixelBuffer(int width, int height, std::uint32_t premultipliedColor = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }  // bytes
    std::uint32_t* row(int y) {
        return words_.data() + static_cast<std::size_t>(y) * wordsPerRow();
    }
    const std::uint32_t* row(int y) const {
        return words_.data() + static_cast<std::size_t>(y) * wordsPerRow();
    }
    unsigned char* data() { return reinterpret_cast<unsigned char*>(words_.data()); }
    const unsigned char* data() const {
        return reinterpret_cast<const unsigned char*>(words_.data());
    }

    // Conversions between straight ARGB (0xAARRGGBB) and the stored premultiplied form.
    static std::uint32_t premultiply(std::uint32_t argb);
    static std::uint32_t unpremultiply(std::uint32_t premultiplied);

  private:
    std::size_t wordsPerRow() const { return static_cast<std::size_t>(stride_) / 4; }

    int width_;
    int height_;
    int stride_;
    std::vector<std::uint32_t> words_;
};

}  // namespace rt

#include "device/ui/PngLayout.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace dev {

namespace {

std::uint32_t fourBytesAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Samples a pixel has in each colour type, for the bit depths that type allows; 0 for a pair
// the format does not have.
int samplesPerPixel(std::uint8_t colourType, std::uint8_t depth) {
    const bool upToEight = depth == 1 || depth == 2 || depth == 4 || depth == 8;
    switch (colourType) {
        case 0:  // grey
            return upToEight || depth == 16 ? 1 : 0;
        case 3:  // palette
            return upToEight ? 1 : 0;
        case 2:  // red, green, blue
        case 4:  // grey and alpha
        case 6:  // red, green, blue and alpha
            return depth == 8 || depth == 16 ? (colourType == 4 ? 2 : colourType == 2 ? 3 : 4) : 0;
        default:
            return 0;
    }
}

// A pass's rows of `count` pixels each, every row led by its filter byte; an empty pass has no
// rows at all.
std::uint64_t passBytes(std::uint64_t width, std::uint64_t height, int bitsPerPixel) {
    if (width == 0 || height == 0)
        return 0;
    return height * (1 + (width * static_cast<std::uint64_t>(bitsPerPixel) + 7) / 8);
}

// The filtered rows of the picture: one pass, or Adam7's seven passes over its 8 x 8 blocks.
std::uint64_t filteredBytes(std::uint32_t width, std::uint32_t height, int bitsPerPixel,
                            bool interlaced) {
    if (!interlaced)
        return passBytes(width, height, bitsPerPixel);
    struct Pass {
        std::uint32_t x, y, dx, dy;  // the first pixel and the steps between pixels
    };
    static constexpr Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const auto across = [](std::uint32_t size, std::uint32_t first, std::uint32_t step) {
        return size > first ? (std::uint64_t(size) - first + step - 1) / step : 0;
    };
    std::uint64_t total = 0;
    for (const Pass& p : adam7)
        total += passBytes(across(width, p.x, p.dx), across(height, p.y, p.dy), bitsPerPixel);
    return total;
}

// The header chunk's 13 bytes: width, height, bit depth, colour type, compression, filtering
// and interlacing.
bool readHeader(std::span<const std::uint8_t> data, PngLayout& layout) {
    if (data.size() != 13)
        return false;
    const std::uint32_t width = fourBytesAt(data, 0);
    const std::uint32_t height = fourBytesAt(data, 4);
    const int samples = samplesPerPixel(data[9], data[8]);
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff || samples == 0 ||
        data[10] != 0 || data[11] != 0 || data[12] > 1)
        return false;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.rowBytes = filteredBytes(width, height, samples * data[8], data[12] == 1);
    return true;
}

}  // namespace

std::optional<PngLayout> readPngLayout(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof signature ||
        !std::equal(std::begin(signature), std::end(signature), bytes.begin()))
        return std::nullopt;
    PngLayout layout;
    bool headed = false;
    bool imageDataEnded = false;
    std::size_t at = sizeof signature;
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = fourBytesAt(bytes, at);
        const std::string_view type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        if (length > bytes.size() - at - 12)
            return std::nullopt;
        const std::span<const std::uint8_t> data = bytes.subspan(at + 8, length);
        at += 12 + length;
        if (!headed) {
            if (type != "IHDR" || !readHeader(data, layout))
                return std::nullopt;
            headed = true;
        } else if (type == "IEND") {
            return layout;
        } else if (type == "IDAT" && !imageDataEnded) {
            layout.imageData.push_back(data);
        } else if (!layout.imageData.empty()) {
            imageDataEnded = true;
        }
    }
    return std::nullopt;
}

bool holdsEveryRow(const PngLayout& layout) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    // Inflated only to be counted, a piece at a time.
    std::array<Bytef, 16 * 1024> scratch;
    std::uint64_t inflated = 0;
    bool ended = false;
    for (const auto data : layout.imageData) {
        stream.next_in = const_cast<Bytef*>(data.data());
        stream.avail_in = static_cast<uInt>(data.size());
        while (stream.avail_in > 0 && inflated < layout.rowBytes && !ended) {
            stream.next_out = scratch.data();
            stream.avail_out = static_cast<uInt>(scratch.size());
            const int status = inflate(&stream, Z_NO_FLUSH);
            inflated += scratch.size() - stream.avail_out;
            // The stream's end, damage, or no progress left to make.
            ended = status != Z_OK;
        }
        if (inflated >= layout.rowBytes || ended)
            break;
    }
    inflateEnd(&stream);
    return inflated >= layout.rowBytes;
}

}  // namespace dev

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dev {

// What a PNG's chunks say of its picture, read without decoding it.
struct PngLayout {
    int width = 0;
    int height = 0;
    // The bytes of filtered rows the header's size, pixel format and interlacing call for.
    std::uint64_t rowBytes = 0;
    // The compressed rows: the data of the image data chunks that follow one another.
    std::vector<std::span<const std::uint8_t>> imageData;
};

// Empty when the chunks (length, type, data, checksum) do not lead from a valid header chunk to
// the end chunk: cut short, damaged, or a header libpng refuses.
std::optional<PngLayout> readPngLayout(std::span<const std::uint8_t> bytes);

// Whether the image data inflates to every row: libpng takes a compressed stream that ends
// before the last row for a whole picture, the rows it lacks left as the memory held.
bool holdsEveryRow(const PngLayout& layout);

}  // namespace dev

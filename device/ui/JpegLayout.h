#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace dev {

// What a JPEG's markers say of the work its decoding takes, read without decoding it.
struct JpegLayout {
    int width = 0;
    int height = 0;
    // The scans before the end of the image: at least as many as libjpeg decodes. gdk-pixbuf
    // makes every pixel of a picture of more than one scan again after each of its scans.
    int scans = 0;
};

// Empty when the markers do not lead from the start of the image, through one Huffman-coded
// frame (baseline, extended or progressive) and its scans, to the end of the image: cut short,
// damaged, coded otherwise, or with a marker libjpeg refuses. Markers are found as libjpeg finds
// them, so that no scan it decodes goes uncounted.
std::optional<JpegLayout> readJpegLayout(std::span<const std::uint8_t> bytes);

}  // namespace dev

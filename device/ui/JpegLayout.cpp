#include "device/ui/JpegLayout.h"

#include <algorithm>
#include <cstddef>

namespace dev {

namespace {

constexpr std::uint8_t startOfImage = 0xd8;
constexpr std::uint8_t endOfImage = 0xd9;
constexpr std::uint8_t startOfScan = 0xda;
constexpr std::uint8_t temporary = 0x01;

bool isRestart(std::uint8_t code) {
    return code >= 0xd0 && code <= 0xd7;
}

// Every start of frame is 0xc0 to 0xcf, but for 0xc4 (Huffman tables) and 0xcc (arithmetic
// conditioning). Only 0xc0 to 0xc2 are Huffman-coded: libjpeg's arithmetic decoder can spin
// without end on a damaged stream, and browsers decode neither arithmetic-coded nor lossless
// pictures, so no ad server sends them.
bool isFrame(std::uint8_t code) {
    return code >= 0xc0 && code <= 0xcf && code != 0xc4 && code != 0xcc;
}
bool isHuffmanCodedFrame(std::uint8_t code) {
    return code <= 0xc2;
}

// Markers libjpeg reads a length after; it refuses every marker that is neither one of these
// nor one without parameters.
bool hasLength(std::uint8_t code) {
    return (isFrame(code) && code != 0xc8) || code == 0xc4 || code == 0xcc ||
           (code >= startOfScan && code <= 0xdd) ||         // a scan, tables, line count, restarts
           (code >= 0xe0 && code <= 0xef) || code == 0xfe;  // application data, comment
}

std::uint16_t twoBytesAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

struct Marker {
    std::uint8_t code;
    std::size_t after;  // the position past its code
};

// The first marker at or after `at`, found as libjpeg's reader finds it: it skips bytes other
// than 0xff, fill bytes (0xff) before a code, and a stuffed zero (0xff 0x00).
std::optional<Marker> markerFrom(std::span<const std::uint8_t> bytes, std::size_t at) {
    while (true) {
        const auto fill = std::find(bytes.begin() + at, bytes.end(), 0xff);
        std::size_t code = static_cast<std::size_t>(fill - bytes.begin()) + 1;
        while (code < bytes.size() && bytes[code] == 0xff)
            ++code;
        if (code >= bytes.size())
            return std::nullopt;
        if (bytes[code] != 0)
            return Marker{bytes[code], code + 1};
        at = code + 1;
    }
}

// Where the coded data of a scan that starts at `at` ends: at the first marker that libjpeg's
// marker reader acts on. The decoder passes over restart markers, and over any other code below
// the frames' when it looks for a restart.
std::size_t codedDataEnd(std::span<const std::uint8_t> bytes, std::size_t at) {
    while (true) {
        const std::optional<Marker> marker = markerFrom(bytes, at);
        if (!marker)
            return bytes.size();
        if (marker->code >= 0xc0 && !isRestart(marker->code))
            return marker->after - 2;
        at = marker->after;
    }
}

}  // namespace

std::optional<JpegLayout> readJpegLayout(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 0xff || bytes[1] != startOfImage)
        return std::nullopt;
    JpegLayout layout;
    bool framed = false;
    std::size_t at = 2;
    while (const std::optional<Marker> marker = markerFrom(bytes, at)) {
        at = marker->after;
        const std::uint8_t code = marker->code;
        if (code == endOfImage)
            return framed && layout.scans > 0 ? std::optional(layout) : std::nullopt;
        if (isRestart(code) || code == temporary)
            continue;
        if (!hasLength(code) || bytes.size() - at < 2)
            return std::nullopt;
        const std::size_t length = twoBytesAt(bytes, at);  // counting its own two bytes
        if (length < 2 || length > bytes.size() - at)
            return std::nullopt;
        const std::span<const std::uint8_t> segment = bytes.subspan(at + 2, length - 2);
        at += length;
        if (isFrame(code)) {
            // Precision, then the height and the width.
            if (framed || !isHuffmanCodedFrame(code) || segment.size() < 5)
                return std::nullopt;
            framed = true;
            layout.height = twoBytesAt(segment, 1);
            layout.width = twoBytesAt(segment, 3);
        } else if (code == startOfScan) {
            if (!framed)
                return std::nullopt;
            ++layout.scans;
            at = codedDataEnd(bytes, at);
        }
    }
    return std::nullopt;
}

}  // namespace dev

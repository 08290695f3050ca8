#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace rt {

// A PNG of one frame, asked for on the command line as FRAME:PATH.
struct ScreenshotRequest {
    std::uint64_t frame = 1;  // from 1; the PNG shows the frame after tick `frame` rendered
    std::filesystem::path path;

    // Throws std::invalid_argument with a message that quotes the text.
    static ScreenshotRequest parse(const std::string& text);

    bool operator==(const ScreenshotRequest&) const = default;
};

}  // namespace rt

#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/display/PixelBuffer.h"

namespace rt::content {

// One SVG file to draw: at the size it declares when width and height are 0.
struct SvgJob {
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

// Draws many SVG files at once on a few worker threads (each file on one thread, with its own
// librsvg handle and cairo surface; nothing is shared between them). Entry i of the result holds
// the pixels of job i, or null when that file could not be drawn: the caller draws it again
// where its error can be reported with the symbol that uses it.
std::vector<std::shared_ptr<PixelBuffer>> rasteriseSvgs(const std::vector<SvgJob>& jobs);

}  // namespace rt::content

#pragma once

#include <filesystem>
#include <memory>

#include "runtime/display/PixelBuffer.h"

namespace rt::content {

// Draws an SVG file with librsvg at the size it declares (its width and height attributes, in
// whole pixels rounded up), reading the file once. Errors: an unreadable or malformed file, a
// file without a size in pixels, or a size no bitmap may have (see BitmapData), throws rt::Error
// naming the file.
std::shared_ptr<PixelBuffer> rasteriseSvg(const std::filesystem::path& file);

// Draws an SVG file with librsvg into width x height premultiplied pixels with alpha, the
// drawing scaled to fill that box. Errors: an unreadable or malformed file, or a box no bitmap
// may have, throws rt::Error naming the file.
std::shared_ptr<PixelBuffer> rasteriseSvg(const std::filesystem::path& file, int width, int height);

}  // namespace rt::content

#pragma once

#include <cairo.h>

#include <filesystem>

namespace rt {

// Writes the image surface as a PNG file, whole or not at all (through the atomic write), into
// a folder that exists. Throws std::runtime_error naming the file on failure.
void writePngFile(cairo_surface_t* surface, const std::filesystem::path& path);

}  // namespace rt

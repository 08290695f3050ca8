#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/PngImage.h"

// The brightness (0-255) of one pixel of a PNG the run wrote.
inline double pngBrightness(const std::filesystem::path& file, int x, int y) {
    const PngImage png(file);
    EXPECT_TRUE(png.ok()) << file;
    return png.brightness(x, y);
}

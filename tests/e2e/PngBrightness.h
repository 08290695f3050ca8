#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

// The brightness (0-255) of one pixel of a PNG: the mean of its red, green and blue.
inline double pngBrightness(const std::filesystem::path& file, int x, int y) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << file;
    cairo_surface_flush(image);
    const unsigned char* row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    cairo_surface_destroy(image);
    return (((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) / 3.0;
}

/*
 * Tests ImageBands, built from an ARGB image, in two ways. Its paste must give exactly the pixels
 * of a plain cairo paint at several offsets and inside a clipped group. Its bands must skip
 * transparent rows and flag opaque ones. sampleImage supplies the source image and frame a
 * gradient destination. pixelsOf flattens a surface to words for exact comparison.
 */
#include "runtime/render/ImageBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/render/CairoPtr.h"

namespace {

using rt::CairoContextPtr;
using rt::CairoSurfacePtr;

// A 60 x 50 image: transparent rows on top, a slanted, antialiased edge, an opaque block
// below it and a half-transparent strip at the bottom.
CairoSurfacePtr sampleImage() {
    // The slanted edge runs from y 30 at the left to y 10.5 at the right, so the rows above it are
    // transparent. Rows 30..42 are opaque across the whole width. A half-alpha strip covers rows
    // 44..50.
    CairoSurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 50));
    CairoContextPtr cr(cairo_create(image.get()));
    cairo_move_to(cr.get(), 0, 30);
    cairo_line_to(cr.get(), 60, 10.5);
    cairo_line_to(cr.get(), 60, 42);
    cairo_line_to(cr.get(), 0, 42);
    cairo_set_source_rgb(cr.get(), 0.8, 0.4, 0.1);
    cairo_fill(cr.get());
    cairo_rectangle(cr.get(), 5, 44, 40, 6);
    cairo_set_source_rgba(cr.get(), 0.1, 0.2, 0.9, 0.5);
    cairo_fill(cr.get());
    cairo_surface_flush(image.get());
    return image;
}

// Copies only width words per row, so stride padding never enters a comparison.
std::vector<std::uint32_t> pixelsOf(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    std::vector<std::uint32_t> words;
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(surface) + y * stride);
        words.insert(words.end(), row, row + cairo_image_surface_get_width(surface));
    }
    return words;
}

// A 100 x 80 frame with a gradient, so that every blended pixel shows what it was blended with.
CairoSurfacePtr frame() {
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 80));
    CairoContextPtr cr(cairo_create(surface.get()));
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 100, 80);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 0.2, 0.9, 0.3, 1);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0.9, 0.1, 0.6, 0.4);
    cairo_set_source(cr.get(), gradient);
    cairo_paint(cr.get());
    cairo_pattern_destroy(gradient);
    return surface;
}

TEST(ImageBandsTest, PastingBandByBandGivesThePixelsOfPastingTheWholeImage) {
    const CairoSurfacePtr image = sampleImage();
    const rt::ImageBands bands(image.get());
    struct Case {
        const char* what;
        int x, y;
        bool inGroup;
    };
    const Case cases[] = {
        {"inside the frame", 20, 15, false},
        {"cut by the top-left corner", -25, -12, false},
        {"cut by the bottom-right corner", 70, 55, false},
        {"into a group", 20, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto draw = [&](bool byBands) {
            CairoSurfacePtr surface = frame();
            CairoContextPtr cr(cairo_create(surface.get()));
            if (c.inGroup) {
                cairo_rectangle(cr.get(), 10, 10, 80, 60);
                cairo_clip(cr.get());
                cairo_push_group(cr.get());
            }
            if (byBands) {
                // The scale would triple a source-based paint. Resetting to identity afterwards
                // keeps the group's later paint unscaled.
                cairo_scale(cr.get(), 3, 3);  // pasting ignores the context's matrix
                bands.paste(cr.get(), image.get(), c.x, c.y);
                cairo_identity_matrix(cr.get());
            } else {
                cairo_set_source_surface(cr.get(), image.get(), c.x, c.y);
                cairo_paint(cr.get());
            }
            if (c.inGroup) {
                cairo_pop_group_to_source(cr.get());
                cairo_paint(cr.get());
            }
            // Destroys the context before the pixels are read, so no drawing through it is still
            // pending.
            cr.reset();
            return pixelsOf(surface.get());
        };
        // Pixels must match exactly, with no tolerance.
        EXPECT_EQ(draw(true), draw(false));
    }
}

TEST(ImageBandsTest, BandsLeaveOutWhatIsTransparentAndMarkWhatIsOpaque) {
    const CairoSurfacePtr image = sampleImage();
    const rt::ImageBands bands(image.get());
    int opaqueRows = 0;
    for (const auto& band : bands.bands()) {
        EXPECT_GE(band.y, 8) << "the rows above the edge are transparent";
        if (band.opaque)
            opaqueRows += band.height;
    }
    EXPECT_GE(opaqueRows, 8);  // the block under the edge

    CairoSurfacePtr empty(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 30));
    // A newly created cairo image surface is fully transparent, so it yields no bands.
    EXPECT_TRUE(rt::ImageBands(empty.get()).empty());
}

}  // namespace

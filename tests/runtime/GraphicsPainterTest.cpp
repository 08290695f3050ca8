#include "runtime/render/GraphicsPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "runtime/render/CairoPtr.h"

namespace {

constexpr int W = 200;
constexpr int H = 120;

// A white canvas and a painter; pixel() reads back 0xAARRGGBB (opaque canvas, so unpremultiplied).
class GraphicsPainterTest : public testing::Test {
  protected:
    GraphicsPainterTest()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H)),
          cr_(cairo_create(surface_.get())) {
        clear();
    }

    void clear() {
        cairo_set_source_rgb(cr_.get(), 1, 1, 1);
        cairo_paint(cr_.get());
    }

    void begin(const cairo_matrix_t& m = {1, 0, 0, 1, 0, 0}, double alpha = 1.0,
               double visibleW = W, double visibleH = H) {
        painter_.begin(cr_.get(), m, alpha, visibleW, visibleH);
    }

    std::uint32_t pixel(int x, int y) {
        cairo_surface_flush(surface_.get());
        const auto* row = cairo_image_surface_get_data(surface_.get()) +
                          y * cairo_image_surface_get_stride(surface_.get());
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }

    // Every pixel of the canvas, row by row.
    std::vector<std::uint32_t> canvasPixels() {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x)
                pixels.push_back(pixel(x, y));
        }
        return pixels;
    }

    rt::CairoSurfacePtr surface_;
    rt::CairoContextPtr cr_;
    rt::GraphicsPainter painter_;
};

constexpr std::uint32_t white = 0xffffffff;
constexpr std::uint32_t red = 0xffff0000;
constexpr std::uint32_t blue = 0xff0000ff;

TEST_F(GraphicsPainterTest, FilledRectCoversExactlyItsArea) {
    begin();
    painter_.beginFill({0xff0000});
    painter_.drawRect(10, 20, 30, 40);
    painter_.endFill();
    painter_.end();
    EXPECT_EQ(pixel(10, 20), red);
    EXPECT_EQ(pixel(39, 59), red);
    EXPECT_EQ(pixel(40, 40), white);
    EXPECT_EQ(pixel(20, 60), white);
    EXPECT_EQ(pixel(9, 30), white);
}

TEST_F(GraphicsPainterTest, OpenFillIsClosedAndOverlapsCancelEvenOdd) {
    begin();
    painter_.beginFill({0x0000ff});
    painter_.moveTo(0, 0);
    painter_.lineTo(100, 0);
    painter_.lineTo(100, 100);          // closed back to (0, 0) by the fill
    painter_.drawRect(60, 10, 30, 30);  // inside the triangle: a hole
    painter_.end();
    EXPECT_EQ(pixel(95, 50), blue);
    EXPECT_EQ(pixel(75, 25), white);  // hole
    EXPECT_EQ(pixel(20, 60), white);  // beyond the closing edge
}

TEST_F(GraphicsPainterTest, StrokedCircleDrawsARingWithItsThickness) {
    begin();
    painter_.lineStyle(rt::StrokeStyle{4, 0x00ff00});
    painter_.drawCircle(60, 60, 30);
    painter_.end();
    EXPECT_EQ(pixel(60, 60), white);                     // centre untouched
    EXPECT_EQ(pixel(90, 60) & 0xff00ff00, 0xff00ff00u);  // on the ring
    EXPECT_EQ(pixel(60, 31), 0xff00ff00);                // ring top, 2 px band
    EXPECT_EQ(pixel(60, 26), white);                     // beyond the half thickness
    EXPECT_EQ(pixel(60, 34), white);
}

TEST_F(GraphicsPainterTest, HairlineIsOnePixelWhateverTheScale) {
    begin({8, 0, 0, 8, 0, 0});  // scaled up 8 times
    painter_.lineStyle(rt::StrokeStyle{0, 0x000000});
    painter_.moveTo(1, 5.0625);  // frame y 40.5: the centre of pixel row 40
    painter_.lineTo(20, 5.0625);
    painter_.end();
    EXPECT_EQ(pixel(50, 40), 0xff000000);
    EXPECT_EQ(pixel(50, 39), white);
    EXPECT_EQ(pixel(50, 41), white);
}

TEST_F(GraphicsPainterTest, TransformAndAlphaApplyToFillsAndStrokes) {
    // Rotated by 90 degrees and scaled by 2 about the origin, then moved to (100, 10).
    begin({0, 2, -2, 0, 100, 10}, 0.5);
    painter_.beginFill({0xff0000});
    painter_.drawRect(0, 0, 20, 10);  // becomes x 80..100, y 10..50
    painter_.end();
    const std::uint32_t half = pixel(90, 30);  // half red over white: 0xffff8080 give or take 1
    EXPECT_EQ(half & 0xffff0000, 0xffff0000);
    EXPECT_NEAR(half & 0xff, 0x80, 1);
    EXPECT_EQ(pixel(110, 30), white);
    EXPECT_EQ(pixel(90, 55), white);
}

TEST_F(GraphicsPainterTest, RepeatingBitmapFillTilesThroughItsMatrix) {
    // A 2x2 checker: red, blue / blue, red.
    rt::CairoSurfacePtr tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2));
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(tile.get()));
    const int stride = cairo_image_surface_get_stride(tile.get()) / 4;
    px[0] = red;
    px[1] = blue;
    px[stride] = blue;
    px[stride + 1] = red;
    cairo_surface_mark_dirty(tile.get());

    rt::FillStyle fill;
    fill.bitmap = tile.get();
    fill.matrix = {10, 0, 0, 10, 5, 0};  // each bitmap pixel 10 x 10, shifted right by 5
    fill.repeat = true;
    begin();
    painter_.beginFill(fill);
    painter_.drawRect(0, 0, 100, 100);
    painter_.end();
    EXPECT_EQ(pixel(7, 2), red);    // tile (0,0) starts at x 5
    EXPECT_EQ(pixel(17, 2), blue);  // tile (1,0)
    EXPECT_EQ(pixel(2, 2), blue);   // the repeat to the left of the origin
    EXPECT_EQ(pixel(7, 12), blue);  // tile (0,1)
    EXPECT_EQ(pixel(27, 22), red);  // repeated at (2,2)
    EXPECT_EQ(pixel(150, 50), white);
}

TEST_F(GraphicsPainterTest, CullingTheInvisiblePartChangesNoVisiblePixel) {
    // A long ground polygon with a mitred outline, far wider than the frame, and a line crossing
    // the frame from far outside: drawn once with culling
    // and once with a visible area so large that nothing is culled. Antialiased edge pixels may
    // differ by a few levels (cairo samples rows that other, culled edges cross more finely);
    // a dropped segment, joint or cap would differ by far more.
    auto draw = [&](double visibleW, double visibleH) {
        clear();
        begin({1, 0, 0, 1, -3000.3, 0}, 1.0, visibleW, visibleH);
        painter_.beginFill({0x336699});
        painter_.lineStyle(
            rt::StrokeStyle{6, 0x000000, 1.0, rt::LineCaps::Square, rt::LineJoints::Miter, 3});
        painter_.moveTo(0, 200);
        for (int i = 0; i <= 400; ++i)
            painter_.lineTo(i * 15.0, 60 + 40 * std::sin(i * 0.9));
        painter_.lineTo(6000, 200);
        painter_.endFill();
        painter_.moveTo(2000, -500);
        painter_.lineTo(4000, 600);
        painter_.end();
        return canvasPixels();
    };
    const auto culled = draw(W, H);
    const auto whole = draw(1e6, 1e6);
    int worst = 0;
    for (std::size_t i = 0; i < culled.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = (culled[i] >> shift) & 0xff;
            const int b = (whole[i] >> shift) & 0xff;
            worst = std::max(worst, std::abs(a - b));
        }
    }
    EXPECT_LE(worst, 32);
    EXPECT_NE(culled[60 * W + 100], white);  // something was drawn
}

TEST_F(GraphicsPainterTest, RotatedBitmapFillsShowExactlyCairosOwnFill) {
    // Art-like pixels: smooth colours, partly transparent.
    rt::CairoSurfacePtr art(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 20));
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(art.get()));
    const int stride = cairo_image_surface_get_stride(art.get()) / 4;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            const std::uint32_t a = 0x30 + (x * 7 + y * 5) % 0xD0;
            px[y * stride + x] =
                a << 24 | (x * 8 * a / 255) << 16 | (y * 12 * a / 255) << 8 | a / 2;
        }
    }
    cairo_surface_mark_dirty(art.get());

    struct Case {
        const char* what;
        cairo_matrix_t device;
        bool star;
        bool repeat;
    };
    const double c30 = std::cos(0.5236), s30 = std::sin(0.5236);
    // A five-pointed star drawn in one stroke: its middle is a hole under the even-odd rule.
    auto starX = [](int i) { return 15 + 25 * std::cos(i * 4 * M_PI / 5); };
    auto starY = [](int i) { return 10 + 25 * std::sin(i * 4 * M_PI / 5); };
    const Case cases[] = {
        {"rectangle, rotated", {c30, -s30, s30, c30, 60.37, 40.81}, false, false},
        {"rectangle, rotated and scaled",
         {1.7 * c30, 1.7 * s30, -1.7 * s30, 1.7 * c30, 100.5, 10.2},
         false,
         false},
        {"star, rotated, repeating", {c30, s30, -s30, c30, 90.1, 50.7}, true, true},
        {"turned a right angle", {0, 1, -1, 0, 80.3, 30.6}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto paint = [&](bool byCairo) {
            cairo_set_source_rgb(cr_.get(), 0.2, 0.6, 0.4);
            cairo_paint(cr_.get());
            if (byCairo) {
                // The path's corners mapped to canvas pixels, the bitmap through the same matrix.
                cairo_save(cr_.get());
                const int corners = c.star ? 5 : 4;
                for (int i = 0; i < corners; ++i) {
                    double x = c.star ? starX(i) : (i == 1 || i == 2 ? 30 : 0);
                    double y = c.star ? starY(i) : (i >= 2 ? 20 : 0);
                    cairo_matrix_transform_point(&c.device, &x, &y);
                    cairo_line_to(cr_.get(), x, y);
                }
                cairo_close_path(cr_.get());
                cairo_identity_matrix(cr_.get());
                cairo_set_source_surface(cr_.get(), art.get(), 0, 0);
                cairo_pattern_t* pattern = cairo_get_source(cr_.get());
                cairo_matrix_t toArt = c.device;
                cairo_matrix_invert(&toArt);
                cairo_pattern_set_matrix(pattern, &toArt);
                cairo_pattern_set_extend(pattern,
                                         c.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
                cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
                cairo_set_fill_rule(cr_.get(), CAIRO_FILL_RULE_EVEN_ODD);
                cairo_fill(cr_.get());
                cairo_restore(cr_.get());
            } else {
                rt::FillStyle fill;
                fill.bitmap = art.get();
                fill.repeat = c.repeat;
                fill.smooth = true;
                // Nothing culled, so that the path is the one cairo is given above.
                begin(c.device, 1.0, 1e6, 1e6);
                painter_.beginFill(fill);
                if (c.star) {
                    painter_.moveTo(starX(0), starY(0));
                    for (int i = 1; i < 5; ++i)
                        painter_.lineTo(starX(i), starY(i));
                } else {
                    painter_.drawRect(0, 0, 30, 20);
                }
                painter_.end();
            }
            return canvasPixels();
        };
        const auto expected = paint(true);
        EXPECT_EQ(paint(false), expected);
        EXPECT_EQ(paint(false), expected);  // nothing of the first fill's coverage is left over
    }
}

}  // namespace

#include "runtime/render/TileCache.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/display/Graphics.h"
#include "runtime/render/CairoPtr.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGrey = 0xFF808080;

// A 10000 x 1000 drawing whose pixels the test paints itself: a solid band from y `bandTop_`
// down, everything above it transparent. Counts the tiles painted and the direct drawings.
class TileCacheTest : public testing::Test {
  protected:
    TileCacheTest() { drawing_.drawRect(0, 0, 10000, 1000); }

    // Draws the drawing at (x, y) over a frame cleared to grey; true when the cache drew it.
    bool drawAt(double x, double y, double alpha = 1.0, double scale = 1.0) {
        cairo_set_source_rgb(cr_.get(), 0.5, 0.5, 0.5);
        cairo_paint(cr_.get());
        drawn_.clear();
        const bool drawn = tiles_.draw(cr_.get(), drawing_, rt::Rectangle(0, 0, 10000, 1000),
                                       rt::Matrix(scale, 0, 0, scale, x, y), alpha, paint_, drawn_);
        tiles_.endFrame();
        cairo_surface_flush(frame_.get());
        return drawn;
    }
    // Draws frames at (x, y) until no tile is painted any more; the frames it took.
    int settleAt(double x, double y) {
        for (int frames = 1; frames <= 20; ++frames) {
            const int before = tilesPainted_;
            const int directBefore = direct_;
            EXPECT_TRUE(drawAt(x, y));
            if (tilesPainted_ == before && direct_ == directBefore)
                return frames;
        }
        ADD_FAILURE() << "tiles still painted after 20 frames";
        return 0;
    }
    std::uint32_t at(int x, int y) const {
        const auto* data = cairo_image_surface_get_data(frame_.get());
        const int stride = cairo_image_surface_get_stride(frame_.get());
        return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
    }

    rt::Graphics drawing_;
    rt::DrawnArea drawn_{800, 480};  // what the last drawAt drew on
    double bandTop_ = 300;
    int tilesPainted_ = 0;
    int direct_ = 0;
    rt::PixelImage::Paint paint_ = [this](cairo_t* cr, const rt::Matrix& m) {
        const bool tile =
            cairo_image_surface_get_width(cairo_get_target(cr)) == rt::TileCache::tileSize;
        ++(tile ? tilesPainted_ : direct_);
        const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_set_matrix(cr, &cm);
        cairo_rectangle(cr, 0, bandTop_, 10000, 1000 - bandTop_);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_fill(cr);
    };
    rt::CairoSurfacePtr frame_{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 480)};
    rt::CairoContextPtr cr_{cairo_create(frame_.get())};
    rt::TileCache tiles_{800, 480};
};

TEST_F(TileCacheTest, AViewIsPaintedAFewTilesAFrameAndThenCopiedAtWholePixels) {
    // Columns 0-3 (0-1023 px) of rows 0-1 (0-511 px). While more than three are missing the
    // frame is drawn directly and one tile painted; then the last three at once. Every frame
    // shows the band at whole pixels.
    const int tiles[] = {1, 2, 3, 4, 5, 8, 8};
    const int direct[] = {1, 2, 3, 4, 5, 5, 5};
    for (int frame = 0; frame < 7; ++frame) {
        ASSERT_TRUE(drawAt(-0.4, 0.4));  // rounds to (0, 0)
        EXPECT_EQ(tilesPainted_, tiles[frame]) << "frame " << frame;
        EXPECT_EQ(direct_, direct[frame]) << "frame " << frame;
        EXPECT_EQ(at(0, 299), kGrey);
        EXPECT_EQ(at(799, 300), kRed);
        // Drawn on: the band and, once it comes from tiles, not the transparent rows above it
        // (cells of 16 px).
        const bool fromTiles = frame >= 5;
        EXPECT_EQ(drawn_.untouched(rt::Rectangle(0, 0, 800, 288)), fromTiles) << "frame " << frame;
        EXPECT_FALSE(drawn_.untouched(rt::Rectangle(780, 460, 20, 20))) << "frame " << frame;
    }
    EXPECT_EQ(tiles_.size(), 8u);

    ASSERT_TRUE(drawAt(-256.6, -10.4));  // origin (-257, -10): column 4 comes into view
    EXPECT_EQ(tilesPainted_, 10);
    EXPECT_EQ(direct_, 5);
    EXPECT_EQ(at(400, 289), kGrey);
    EXPECT_EQ(at(400, 290), kRed);
}

TEST_F(TileCacheTest, TransparentTilesAreKeptAsEmptyAndATileWithOneVisibleRowIsNot) {
    bandTop_ = 600;  // below the view: all 8 tiles it shows are transparent
    settleAt(0, -30);
    EXPECT_EQ(tilesPainted_, 8);  // remembered, not painted again
    EXPECT_EQ(tiles_.size(), 8u);
    EXPECT_EQ(at(10, 10), kGrey);
    EXPECT_EQ(at(10, 479), kGrey);
    EXPECT_TRUE(drawn_.untouched(rt::Rectangle(0, 0, 800, 480)));

    tiles_ = rt::TileCache(800, 480);
    bandTop_ = 255;  // only the last pixel row of the top tiles shows
    settleAt(0, 0);
    EXPECT_EQ(at(10, 254), kGrey);
    EXPECT_EQ(at(10, 255), kRed);
    EXPECT_EQ(at(799, 255), kRed);
}

TEST_F(TileCacheTest, TilesLeftBehindAreFreedAndPaintedAgainWhenNeeded) {
    settleAt(0, 0);
    ASSERT_EQ(tilesPainted_, 8);
    // Scroll to the far end over many frames, far longer than an unused tile is kept.
    for (int step = 1; step <= 100; ++step) {
        ASSERT_TRUE(drawAt(-32.0 * step, 0));
        ASSERT_EQ(at(0, 300), kRed) << "step " << step;
    }
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_TRUE(drawAt(-3200, 0));
    EXPECT_EQ(tiles_.size(), 8u);  // columns 12-15 of rows 0-1: only the view's
    const int before = tilesPainted_;
    settleAt(0, 0);
    EXPECT_EQ(tilesPainted_ - before, 8);
    EXPECT_EQ(at(0, 300), kRed);
}

TEST_F(TileCacheTest, ScrollingFasterThanTilesAgeOutReusesTheOldestTiles) {
    // Rows 0-2 in view; a column further every frame needs three new tiles a frame, more than
    // the cache holds within the time an unused tile is kept. Every frame still comes from tiles.
    settleAt(0, -100);
    const int direct = direct_;
    for (int step = 1; step <= 35; ++step) {
        ASSERT_TRUE(drawAt(-256.0 * step, -100));
        EXPECT_EQ(at(0, 199), kGrey) << "step " << step;
        EXPECT_EQ(at(0, 200), kRed) << "step " << step;
    }
    EXPECT_EQ(direct_, direct);
    EXPECT_EQ(tilesPainted_, 12 + 35 * 3);
    EXPECT_LE(tiles_.size(), 64u);
}

TEST_F(TileCacheTest, DrawingsNotToTileAreLeftToTheCaller) {
    struct Case {
        const char* what;
        double alpha;
        double scale;
    };
    const Case cases[] = {{"translucent", 0.5, 1.0}, {"scaled", 1.0, 1.01}};
    for (const Case& c : cases)
        EXPECT_FALSE(drawAt(0, 0, c.alpha, c.scale)) << c.what;
    rt::Graphics small;
    small.drawRect(0, 0, 1600, 960);
    EXPECT_FALSE(tiles_.draw(cr_.get(), small, rt::Rectangle(0, 0, 1600, 960), rt::Matrix(), 1.0,
                             paint_, drawn_));
    EXPECT_EQ(tilesPainted_ + direct_, 0);
    EXPECT_EQ(tiles_.size(), 0u);
}

}  // namespace

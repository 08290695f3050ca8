#include "runtime/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TextFormat.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

std::shared_ptr<rt::Shape> rect(double x, double y, double w, double h, std::uint32_t color) {
    auto shape = std::make_shared<rt::Shape>();
    shape->graphics().beginFill(color);
    shape->graphics().drawRect(x, y, w, h);
    shape->graphics().endFill();
    return shape;
}

// Each channel within `tolerance` levels.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 1) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xff) -
                     static_cast<int>((b >> shift) & 0xff)) > tolerance) {
            return false;
        }
    }
    return true;
}

class RendererTest : public testing::Test {
  protected:
    std::uint32_t at(int x, int y) { return renderer_.pixel(x, y); }
    void render() { renderer_.render(stage_); }

    rt::Stage stage_;  // white by default
    rt::Renderer renderer_;
};

TEST_F(RendererTest, ClearsToTheStageColourAndFillsARect) {
    stage_.setColor(0x102030);
    stage_.addChild(rect(10, 20, 30, 40, 0xFF0000));
    render();
    EXPECT_EQ(renderer_.width(), 800);
    EXPECT_EQ(renderer_.height(), 480);
    EXPECT_EQ(at(0, 0), 0xFF102030u);
    EXPECT_EQ(at(10, 20), kRed);
    EXPECT_EQ(at(39, 59), kRed);
    EXPECT_EQ(at(40, 59), 0xFF102030u);
    EXPECT_EQ(at(799, 479), 0xFF102030u);
}

TEST_F(RendererTest, StrokedCircleKeepsItsCentreEmpty) {
    auto ring = stage_.addChild(std::make_shared<rt::Shape>());
    ring->graphics().lineStyle(6, 0x0000FF);
    ring->graphics().drawCircle(0, 0, 50);
    ring->setX(200);
    ring->setY(200);
    render();
    EXPECT_EQ(at(200, 200), kWhite);
    EXPECT_EQ(at(250, 200), kBlue);
    EXPECT_EQ(at(200, 150), kBlue);
    EXPECT_EQ(at(146, 200), kWhite);  // beyond the 3 px half thickness
    EXPECT_EQ(at(200, 256), kWhite);
}

TEST_F(RendererTest, ConcatenatesParentAndChildTransforms) {
    auto parent = stage_.addChild(std::make_shared<rt::Sprite>());
    parent->setX(100);
    parent->setY(100);
    parent->setScaleX(2);
    parent->setScaleY(2);
    auto child = parent->addChild(rect(0, 0, 20, 10, 0xFF0000));
    child->setX(10);
    child->setRotation(90);  // the rect now spans x -10..0, y 0..20 of the parent
    render();
    // Stage: x 100 + 2 * (10 - 10 .. 10) = 100..120, y 100..140.
    EXPECT_EQ(at(105, 105), kRed);
    EXPECT_EQ(at(118, 138), kRed);
    EXPECT_EQ(at(122, 120), kWhite);
    EXPECT_EQ(at(110, 142), kWhite);
    EXPECT_EQ(at(98, 120), kWhite);
}

TEST_F(RendererTest, AlphaIsPerItemUnlessAContainerHoldsSeveral) {
    // One child: its alpha multiplies down.
    auto single = stage_.addChild(std::make_shared<rt::Sprite>());
    single->setAlpha(0.5);
    single->addChild(rect(0, 0, 40, 40, 0xFF0000));
    // Two overlapping children: composited as one group, so the overlap is not darker.
    auto group = stage_.addChild(std::make_shared<rt::Sprite>());
    group->setAlpha(0.5);
    group->setX(100);
    group->addChild(rect(0, 0, 40, 40, 0xFF0000));
    group->addChild(rect(20, 0, 40, 40, 0x0000FF));
    // Hidden objects draw nothing.
    auto hidden = stage_.addChild(rect(200, 0, 40, 40, 0x000000));
    hidden->setVisible(false);
    render();
    EXPECT_TRUE(near(at(20, 20), 0xFFFF8080)) << std::hex << at(20, 20);
    EXPECT_TRUE(near(at(110, 20), 0xFFFF8080)) << std::hex << at(110, 20);
    EXPECT_TRUE(near(at(130, 20), 0xFF8080FF)) << std::hex << at(130, 20);  // blue over, not mixed
    EXPECT_TRUE(near(at(150, 20), 0xFF8080FF)) << std::hex << at(150, 20);
    EXPECT_EQ(at(220, 20), kWhite);
}

// A 2 x 2 image: red, blue / blue, red.
std::shared_ptr<rt::BitmapData> checker() {
    auto data = std::make_shared<rt::BitmapData>(2, 2, false, 0xFFFF0000);
    data->setPixel32(1, 0, 0xFF0000FF);
    data->setPixel32(0, 1, 0xFF0000FF);
    return data;
}

TEST_F(RendererTest, BitmapsWithoutSmoothingStayCrispAndWithItBlend) {
    auto crisp = stage_.addChild(std::make_shared<rt::Bitmap>(checker()));
    crisp->setX(10.4);  // whole pixels: drawn at x 10
    crisp->setY(10);
    auto scaled = stage_.addChild(std::make_shared<rt::Bitmap>(checker()));
    scaled->setX(100);
    scaled->setY(100);
    scaled->setScaleX(20);
    scaled->setScaleY(20);
    auto smooth = stage_.addChild(std::make_shared<rt::Bitmap>(checker(), "auto", true));
    smooth->setX(200);
    smooth->setY(100);
    smooth->setScaleX(20);
    smooth->setScaleY(20);
    render();
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(11, 10), kBlue);
    EXPECT_EQ(at(10, 11), kBlue);
    EXPECT_EQ(at(12, 10), kWhite);
    // Nearest neighbour: exact source colours up to the cell edge.
    EXPECT_EQ(at(119, 105), kRed);
    EXPECT_EQ(at(120, 105), kBlue);
    EXPECT_EQ(at(139, 139), kRed);
    // Smoothed: colours in between near the cell edge.
    const std::uint32_t mixed = at(220, 110);
    EXPECT_GT(mixed & 0xFF, 0x20u) << std::hex << mixed;
    EXPECT_GT((mixed >> 16) & 0xFF, 0x20u) << std::hex << mixed;
}

TEST_F(RendererTest, BitmapChangesAndDisposalShowOnTheNextFrame) {
    auto data = checker();
    auto bitmap = stage_.addChild(std::make_shared<rt::Bitmap>(data));
    render();
    EXPECT_EQ(at(0, 0), kRed);
    data->setPixel32(0, 0, 0xFF00FF00);
    render();
    EXPECT_EQ(at(0, 0), 0xFF00FF00u);
    data->dispose();
    render();
    EXPECT_EQ(at(0, 0), kWhite);
}

// A picture that grows from nothing is drawn with a zero scale on its first frame. That frame
// shows nothing of it, and every later frame is drawn in full (a degenerate transform must not
// leave the drawing context unusable).
TEST_F(RendererTest, ObjectsScaledToNothingDrawNothingAndSpoilNoLaterFrame) {
    auto holder = stage_.addChild(std::make_shared<rt::Sprite>());
    holder->addChild(std::make_shared<rt::Bitmap>(checker()));
    holder->addChild(rect(0, 0, 2, 2, 0x0000FF));
    holder->setX(50);
    holder->setY(50);
    for (auto [sx, sy] : {std::pair{0.0, 0.0}, {0.0, 1.0}, {1.0, 0.0}}) {
        holder->setScaleX(sx);
        holder->setScaleY(sy);
        render();
        EXPECT_EQ(at(50, 50), kWhite) << sx << " x " << sy;
    }
    holder->setScaleX(10);
    holder->setScaleY(10);
    stage_.addChild(rect(0, 0, 10, 10, 0xFF0000));
    render();
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(at(55, 55), kBlue);
}

TEST_F(RendererTest, RepeatingBitmapFillFollowsItsMatrix) {
    auto hill = stage_.addChild(std::make_shared<rt::Shape>());
    rt::Matrix m(10, 0, 0, 10, 5, 0);  // each image pixel 10 x 10, shifted right by 5
    hill->graphics().beginBitmapFill(checker(), m, true, false);
    hill->graphics().drawRect(0, 0, 100, 100);
    hill->graphics().endFill();
    hill->setY(50);
    render();
    EXPECT_EQ(at(7, 52), kRed);
    EXPECT_EQ(at(17, 52), kBlue);
    EXPECT_EQ(at(2, 52), kBlue);  // repeated left of the origin
    EXPECT_EQ(at(27, 72), kRed);
    EXPECT_EQ(at(97, 142), kRed);  // 9 cells right and down of (0, 0)... (9+9) even
    EXPECT_EQ(at(150, 60), kWhite);
}

TEST_F(RendererTest, ButtonShowsItsCurrentState) {
    auto button = stage_.addChild(std::make_shared<rt::SimpleButton>(
        rect(0, 0, 50, 50, 0xFF0000), rect(0, 0, 50, 50, 0x00FF00), rect(0, 0, 50, 50, 0x0000FF),
        rect(0, 0, 50, 50, 0)));
    button->setX(100);
    render();
    EXPECT_EQ(at(125, 25), kRed);
    stage_.injectMouseMove(125, 25);
    render();
    EXPECT_EQ(at(125, 25), 0xFF00FF00u);
    stage_.injectMouseDown(125, 25);
    render();
    EXPECT_EQ(at(125, 25), kBlue);
}

// The horizontal extent of dark pixels in a row band, or {-1, -1}.
std::pair<int, int> inkSpan(const rt::Renderer& r, int top, int bottom) {
    int first = -1, last = -1;
    for (int x = 0; x < r.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            if ((r.pixel(x, y) & 0xFF) < 0x80) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(RendererTest, TextIsDrawnAlignedInItsBox) {
    const char* aligns[] = {"left", "center", "right"};
    std::vector<std::shared_ptr<rt::TextField>> fields;
    for (int i = 0; i < 3; ++i) {
        auto field = stage_.addChild(std::make_shared<rt::TextField>());
        rt::TextFormat format("DejaVu Sans", 20, 0x000000);
        format.align = aligns[i];
        field->setDefaultTextFormat(format);
        field->setText("Wheelie");
        field->setX(100);
        field->setY(40 + i * 60);
        field->setWidth(400);
        field->setHeight(40);
    }
    render();
    const auto left = inkSpan(renderer_, 40, 80);
    const auto centre = inkSpan(renderer_, 100, 140);
    const auto right = inkSpan(renderer_, 160, 200);
    ASSERT_GE(left.first, 0);
    ASSERT_GE(centre.first, 0);
    ASSERT_GE(right.first, 0);
    EXPECT_NEAR(left.first, 102, 3);  // 2 px gutter
    EXPECT_NEAR(right.second, 497, 3);
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 300, 3);
    // Same text, same width wherever it is placed.
    EXPECT_NEAR(left.second - left.first, right.second - right.first, 1);
}

TEST_F(RendererTest, SkippingWhatIsOffTheFrameChangesNoVisiblePixel) {
    // Objects inside, across and outside the frame edges; a larger frame culls less.
    auto world = stage_.addChild(std::make_shared<rt::Sprite>());
    world->setX(-1000.25);
    auto ground = world->addChild(std::make_shared<rt::Shape>());
    ground->graphics().lineStyle(4, 0x222222);
    ground->graphics().beginBitmapFill(checker(), rt::Matrix(8, 0, 0, 8, 0, 0));
    ground->graphics().moveTo(0, 480);
    for (int i = 0; i <= 400; ++i)
        ground->graphics().lineTo(i * 10.0, 300 + 50 * std::sin(i * 0.1));
    ground->graphics().lineTo(4000, 480);
    for (int i = 0; i < 60; ++i) {
        auto ring = world->addChild(std::make_shared<rt::Shape>());
        ring->graphics().lineStyle(3, 0x0000FF);
        ring->graphics().drawCircle(0, 0, 20);
        ring->setX(900 + i * 37.5);
        ring->setY(100 + (i % 7) * 30);
        auto bitmap = world->addChild(std::make_shared<rt::Bitmap>(checker()));
        bitmap->setX(880 + i * 41);
        bitmap->setY(60 + (i % 5) * 70);
        bitmap->setScaleX(6);
        bitmap->setScaleY(6);
        // Level objects: small containers, a thick mitred stroke reaching past their boxes.
        auto object = world->addChild(std::make_shared<rt::Sprite>());
        object->setX(870 + i * 43.3);
        object->setY(i % 2 == 0 ? -20 : 470);
        auto spike = object->addChild(std::make_shared<rt::Shape>());
        spike->graphics().lineStyle(6, 0xAA0000, 1, false, "normal", "none", "miter", 3);
        spike->graphics().moveTo(0, 0);
        spike->graphics().lineTo(10, i % 2 == 0 ? -12 : 12);
        spike->graphics().lineTo(20, 0);
        object->addChild(std::make_shared<rt::Bitmap>(checker()))->setScaleX(4);
    }
    render();
    rt::Renderer large(1600, 960);
    large.render(stage_);
    int worst = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 800; ++x) {
            const std::uint32_t a = at(x, y), b = large.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                                 static_cast<int>((b >> shift) & 0xff)));
            }
        }
    }
    // Antialiased edges may differ by a few levels (see the vector painter's test).
    EXPECT_LE(worst, 32);
}

TEST_F(RendererTest, RepeatedOutlinesLookTheSameFromTheCache) {
    for (int i = 0; i < 40; ++i) {
        auto ring = stage_.addChild(std::make_shared<rt::Shape>());
        ring->graphics().lineStyle(3, 0x0000FF, 0.8);
        ring->graphics().beginFill(0xFFFF00);
        ring->graphics().drawCircle(0, 0, 15);
        ring->setX(20 + (i % 10) * 40 + 0.5);
        ring->setY(20 + (i / 10) * 40);
    }
    render();  // drawn directly (first sight)
    std::vector<std::uint32_t> direct;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 420; ++x)
            direct.push_back(at(x, y));
    }
    render();  // from cached images
    render();
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 420; ++x) {
            if (!near(direct[y * 420 + x], at(x, y), 2))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

// The frame's premultiplied words, row by row.
std::vector<std::uint32_t> framePixels(const rt::Renderer& r) {
    std::vector<std::uint32_t> words;
    for (int y = 0; y < r.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(r.pixels() + y * r.stride());
        words.insert(words.end(), row, row + r.width());
    }
    return words;
}

// Whether the renderer's frame is, pixel for pixel, the first frame of a renderer with nothing
// kept from earlier frames.
testing::AssertionResult likeAFreshRenderer(const rt::Renderer& renderer, const rt::Stage& stage) {
    rt::Renderer fresh;
    fresh.render(stage);
    if (framePixels(renderer) == framePixels(fresh))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the frame differs from a fresh renderer's";
}

TEST_F(RendererTest, TextFromItsImageIsTheTextDrawnDirectly) {
    std::vector<std::shared_ptr<rt::TextField>> fields;
    for (int i = 0; i < 4; ++i) {
        auto field = stage_.addChild(std::make_shared<rt::TextField>());
        rt::TextFormat format("DejaVu Sans", 14 + i * 3, 0x203080 + i * 0x300000, i % 2 == 1);
        format.align = i == 2 ? "center" : "left";
        field->setDefaultTextFormat(format);
        field->setWidth(150);
        field->setHeight(40);
        field->setWordWrap(i == 3);
        field->setText(i == 3 ? "a caption long enough to wrap" : "Score " + std::to_string(i));
        field->setX(30 + i * 180 + 0.37 * i);
        field->setY(60.25 + i * 50);
        fields.push_back(field);
    }
    fields[1]->setAlpha(0.6);
    fields[2]->setRotation(12);
    fields[3]->setBackground(true);
    fields[3]->setBackgroundColor(0xEEDDCC);
    fields[3]->setBorder(true);

    // Each frame, once the images are made, is the first frame of a renderer that has none.
    for (int frame = 0; frame < 4; ++frame) {
        if (frame == 2) {
            fields[2]->setWidth(190);  // centred in a wider box
            fields[3]->setWidth(120);  // wrapped at another width
        }
        if (frame == 3)
            fields[0]->setText("Score 100");  // a new text is a new image
        render();
        ASSERT_TRUE(likeAFreshRenderer(renderer_, stage_)) << "frame " << frame;
    }
}

TEST_F(RendererTest, AnOpaqueBitmapOverTheWholeFrameStandsForTheClear) {
    constexpr std::uint32_t green = 0xFF00FF00;
    struct Case {
        const char* what;
        double x;
        bool transparentPixels;
        double alpha;
        bool nested;
        std::uint32_t expected;  // at (0, 0)
    };
    const std::uint32_t greenOverWhite = 0xFF80FF80;
    const Case cases[] = {
        {"opaque, covering", 0, false, 1.0, false, green},
        {"opaque, inside a sprite", 0, false, 1.0, true, green},
        {"one pixel short on the left", 1, false, 1.0, false, kWhite},
        {"half-transparent pixels", 0, true, 1.0, false, greenOverWhite},
        {"half-transparent object", 0, false, 0.5, false, greenOverWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Stage& stage = stage_;
        while (stage.numChildren() > 0)
            stage.removeChildAt(0);
        rt::Renderer renderer;
        auto cover = stage.addChild(rect(0, 0, 800, 480, kBlue));
        renderer.render(stage);  // blue left in the frame: it must not show through
        stage.removeChild(cover);
        auto data = std::make_shared<rt::BitmapData>(800, 480, c.transparentPixels,
                                                     c.transparentPixels ? 0x8000FF00 : green);
        auto bitmap = std::make_shared<rt::Bitmap>(data);
        bitmap->setX(c.x);
        bitmap->setAlpha(c.alpha);
        if (c.nested) {
            auto holder = stage.addChild(std::make_shared<rt::Sprite>());
            holder->addChild(bitmap);
        } else {
            stage.addChild(bitmap);
        }
        renderer.render(stage);
        EXPECT_TRUE(near(renderer.pixel(0, 0), c.expected, 2))
            << std::hex << renderer.pixel(0, 0) << " expected " << c.expected;
        EXPECT_TRUE(near(renderer.pixel(400, 240), c.x == 0 ? c.expected : green, 2));
    }
}

// The largest difference of a colour channel over the smaller frame's pixels.
int worstDifference(const rt::Renderer& a, const rt::Renderer& b) {
    int worst = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xff) -
                                                 static_cast<int>((q >> shift) & 0xff)));
            }
        }
    }
    return worst;
}

// A level-like ground: a long wavy outline filled with a repeating bitmap, far wider than the
// frame.
void drawGround(rt::Graphics& g, std::shared_ptr<rt::BitmapData> fill, double wave = 50) {
    g.lineStyle(1, 0x000000);
    g.beginBitmapFill(std::move(fill), rt::Matrix(8, 0, 0, 8, 0, 0));
    g.moveTo(0, 300);
    for (int i = 0; i <= 400; ++i)
        g.lineTo(i * 10.0, 300 + wave * std::sin(i * 0.1));
    g.lineTo(4000, 900);
    g.lineTo(0, 900);
    g.endFill();
}

std::shared_ptr<rt::Sprite> groundAt(double x, double y, std::shared_ptr<rt::BitmapData> fill) {
    auto holder = std::make_shared<rt::Sprite>();
    drawGround(holder->graphics(), std::move(fill));
    holder->setX(x);
    holder->setY(y);
    return holder;
}

TEST_F(RendererTest, ALargeStaticDrawingIsCopiedFromTilesAtWholePixels) {
    // Drawn directly by a frame large enough not to tile it, at the whole pixels the tiles use.
    auto ground = stage_.addChild(groundAt(-1000, -120, checker()));
    rt::Renderer large(4000, 2000);
    large.render(stage_);

    ground->setX(-1000.3);
    ground->setY(-119.6);
    // The first frames paint the tiles one at a time and draw the view directly.
    for (int frame = 0; frame < 8; ++frame) {
        render();
        // Antialiased edges may differ by a few levels (see the vector painter's test); the
        // drawing half a pixel away would differ by far more along its outline.
        EXPECT_LE(worstDifference(renderer_, large), 32) << "frame " << frame;
    }
    // The same check tells a sub-pixel shift apart.
    rt::Renderer shifted(4000, 2000);
    shifted.render(stage_);
    EXPECT_GT(worstDifference(shifted, large), 32);
}

TEST_F(RendererTest, AChangedLargeDrawingIsPaintedAfresh) {
    struct Case {
        const char* what;
        void (*change)(rt::Sprite& ground, rt::BitmapData& fill);
    };
    const Case cases[] = {
        {"more commands",
         [](rt::Sprite& ground, rt::BitmapData&) {
             ground.graphics().beginFill(0x00FF00);
             ground.graphics().drawRect(1100, 100, 200, 200);
         }},
        {"as many commands, redrawn",
         [](rt::Sprite& ground, rt::BitmapData& fill) {
             ground.graphics().clear();
             drawGround(ground.graphics(), fill.clone(), 80);
         }},
        {"its bitmap fill's pixels",
         [](rt::Sprite&, rt::BitmapData& fill) {
             fill.fillRect(rt::Rectangle(0, 0, 1, 1), 0xFF00FF00);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Stage& stage = stage_;
        while (stage.numChildren() > 0)
            stage.removeChildAt(0);
        auto fill = checker();
        auto ground = stage.addChild(groundAt(-900.5, -100, fill));
        rt::Renderer renderer;
        renderer.render(stage);
        renderer.render(stage);
        c.change(*ground, *fill);
        renderer.render(stage);
        ASSERT_TRUE(likeAFreshRenderer(renderer, stage));
    }
}

}  // namespace

namespace {

// A 40 x 40 icon of smooth colours and partly transparent pixels, as rasterised art looks.
std::shared_ptr<rt::BitmapData> icon() {
    auto data = std::make_shared<rt::BitmapData>(40, 40, true, 0);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const std::uint32_t alpha = 0x40 + (x * 5 + y * 3) % 0xC0;
            data->setPixel32(x, y, alpha << 24 | (x * 6) << 16 | (y * 6) << 8 | 0x80);
        }
    }
    return data;
}

// A sprite whose drawing is a rectangle filled with `fill`, smoothed, as the art's buttons are.
std::shared_ptr<rt::Sprite> iconSprite(std::shared_ptr<rt::BitmapData> fill, double x, double y) {
    auto sprite = std::make_shared<rt::Sprite>();
    sprite->graphics().beginBitmapFill(std::move(fill), rt::Matrix(), false, true);
    sprite->graphics().drawRect(0, 0, 40, 40);
    sprite->graphics().endFill();
    sprite->setX(x);
    sprite->setY(y);
    return sprite;
}

}  // namespace

TEST_F(RendererTest, AStillBitmapFilledDrawingFromItsImageIsTheDrawingDrawnDirectly) {
    stage_.addChild(rect(0, 0, 800, 480, 0xFF336699));
    auto fill = icon();
    auto scaled = stage_.addChild(iconSprite(fill, 100.37, 50.81));
    scaled->setScaleX(0.68);
    scaled->setScaleY(0.68);
    auto rotated = stage_.addChild(iconSprite(fill, 300.5, 200.25));
    rotated->setRotation(-30);
    rotated->setScaleX(1.7);
    auto faded = stage_.addChild(iconSprite(fill, 500.1, 300.9));
    faded->setAlpha(0.6);
    faded->setScaleX(2.5);
    faded->setScaleY(2.5);
    // Inside a translucent group, drawn into a surface of its own.
    auto group = stage_.addChild(std::make_shared<rt::Sprite>());
    group->setAlpha(0.5);
    group->addChild(iconSprite(fill, 600.3, 20.6))->setScaleX(0.8);
    group->addChild(iconSprite(icon(), 620.7, 40.2))->setRotation(20);
    auto moving = stage_.addChild(iconSprite(icon(), 50.2, 400.4));
    moving->setScaleY(0.55);

    // Each frame, once the images are made, is the first frame of a renderer that has none.
    for (int frame = 0; frame < 6; ++frame) {
        if (frame == 3)
            fill->fillRect(rt::Rectangle(10, 10, 5, 5), 0xFF00FF00);  // the fill's pixels change
        if (frame >= 4)
            moving->setX(moving->x() + 0.3);
        render();
        ASSERT_TRUE(likeAFreshRenderer(renderer_, stage_)) << "frame " << frame;
    }
}

TEST_F(RendererTest, ABitmapAtWholePixelsShowsItsPixelsFrameAfterFrame) {
    stage_.addChild(rect(0, 0, 800, 480, 0xFF336699));
    auto data = icon();
    data->fillRect(rt::Rectangle(0, 0, 40, 10), 0);            // transparent rows on top
    data->fillRect(rt::Rectangle(0, 30, 40, 10), 0xFFCC8844);  // opaque rows below
    auto bitmap = stage_.addChild(std::make_shared<rt::Bitmap>(data));
    bitmap->setX(-12);  // partly off the frame
    bitmap->setY(100);
    auto shared = stage_.addChild(std::make_shared<rt::Bitmap>(data));
    shared->setX(300);
    shared->setY(200);
    for (int frame = 0; frame < 6; ++frame) {
        if (frame == 3)
            data->fillRect(rt::Rectangle(5, 0, 10, 40), 0x80FFFFFF);  // changed in place
        render();
        ASSERT_TRUE(likeAFreshRenderer(renderer_, stage_)) << "frame " << frame;
    }
}

TEST_F(RendererTest, AnImageOverTheSkyShowsWhatPassesUnderIt) {
    // An opaque sky bitmap over the whole frame, a cloud drifting through the top of the frame
    // and a half-transparent bar over it all, as the play screen has them.
    auto skyPixels = std::make_shared<rt::BitmapData>(800, 480, false, 0xFF88BBEE);
    skyPixels->fillRect(rt::Rectangle(0, 0, 800, 30), 0xFF6699CC);
    stage_.addChild(std::make_shared<rt::Bitmap>(skyPixels));
    auto cloud = stage_.addChild(rect(0, 0, 60, 20, 0xFFFFFFFF));
    cloud->setY(-40);
    auto barPixels = std::make_shared<rt::BitmapData>(40, 40, true, 0x99203060);
    auto bar = stage_.addChild(iconSprite(barPixels, 0, 0));
    bar->setScaleX(20);
    bar->setScaleY(1.4);

    // Each frame, once the images are made, is the first frame of a renderer that has none.
    const double cloudAt[][2] = {{-100, -40}, {100, 10}, {130.5, 40},  {160, 60},
                                 {300, 60},   {-90, 0},  {400.25, 30}, {-200, -50}};
    for (int frame = 0; frame < 8; ++frame) {
        cloud->setX(cloudAt[frame][0]);
        cloud->setY(cloudAt[frame][1]);
        if (frame == 6)
            skyPixels->fillRect(rt::Rectangle(0, 0, 800, 30), 0xFF557799);  // the sky changes
        render();
        ASSERT_TRUE(likeAFreshRenderer(renderer_, stage_)) << "frame " << frame;
    }
}

TEST_F(RendererTest, ALevelFullOfObjectsShowsEachAsItMovesChangesAndIsReordered) {
    // A level of a hundred small objects, most beyond the frame, in one container the camera
    // scrolls; each frame changes some of them the way a ride does.
    auto level = stage_.addChild(std::make_shared<rt::Sprite>());
    std::vector<std::shared_ptr<rt::Sprite>> objects;
    for (int i = 0; i < 100; ++i) {
        auto object = level->addChild(std::make_shared<rt::Sprite>());
        object->addChild(rect(0, 0, 30, 30, i % 2 ? kRed : kBlue));
        object->setX(i * 60.0);
        object->setY(100 + (i % 5) * 50);
        objects.push_back(object);
    }
    // One object holds more children than are measured just to pass it over.
    auto crowd = level->addChild(std::make_shared<rt::Sprite>());
    for (int i = 0; i < 20; ++i)
        crowd->addChild(rect(i * 3.0, 0, 2, 40, 0xFF00AA00));
    crowd->setX(2000);

    for (int frame = 0; frame < 9; ++frame) {
        level->setX(-frame * 150.5);
        switch (frame) {
            case 1:  // from far beyond the frame into it
                objects[90]->setX(frame * 150.5 + 400);
                break;
            case 2:  // its drawing grows into the frame
                std::static_pointer_cast<rt::Shape>(objects[30]->getChildAt(0))
                    ->graphics()
                    .drawRect(-1700, 0, 1700, 10);
                break;
            case 3:  // two swap places in the list, one over the other
                objects[6]->setX(objects[5]->x() + 10);
                level->swapChildrenAt(5, 6);
                break;
            case 4:  // another takes an old one's place
                level->removeChildAt(7);
                level->addChildAt(rect(0, 0, 50, 50, 0xFF808080), 7)->setX(700);
                break;
            case 5:  // a child of the crowd moves it into the frame
                std::static_pointer_cast<rt::Shape>(crowd->getChildAt(3))->setX(-1100);
                break;
            case 6:  // hidden and shown again
                objects[12]->setVisible(false);
                break;
            case 7:
                objects[12]->setVisible(true);
                break;
            default:
                break;
        }
        render();
        ASSERT_TRUE(likeAFreshRenderer(renderer_, stage_)) << "frame " << frame;
        // A larger frame passes fewer objects over, and shows the same where the two meet.
        rt::Renderer large(1600, 960);
        large.render(stage_);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 800; ++x)
                ASSERT_EQ(at(x, y), large.pixel(x, y))
                    << "frame " << frame << " at " << x << "," << y;
        }
    }
}

TEST_F(RendererTest, FadingTextThroughItsCoverageIsTheTextDrawnDirectly) {
    // Captions rising and fading as the trick captions do: the alpha changes every frame, the
    // position within a pixel does not. One caption's text runs past its box, which clips it.
    struct Caption {
        std::uint32_t color;
        bool bold;
        const char* text;
        double width;
    };
    const Caption captions[] = {
        {0xFF9933, true, "Tail whip +100", 320},
        {0x000000, false, "No footer +100", 320},
        {0xFFFFFF, true, "Italic, overlapping: fj s\u0336t\u0336r\u0336", 320},
        {0x203080, true, "A caption far too long for its box", 120}};
    std::vector<std::shared_ptr<rt::Sprite>> holders;
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        auto holder = stage_.addChild(std::make_shared<rt::Sprite>());
        auto field = holder->addChild(std::make_shared<rt::TextField>());
        rt::TextFormat format("DejaVu Sans", 24, captions[i].color, captions[i].bold);
        format.align = "center";
        format.italic = i == 2;
        field->setDefaultTextFormat(format);
        field->setWidth(captions[i].width);
        field->setHeight(36);
        field->setText(captions[i].text);
        holder->setX(20.37 + static_cast<double>(i) * 7.1);
        holder->setY(400.61 - static_cast<double>(i) * 90);
        holders.push_back(holder);
    }
    for (int frame = 0; frame < 8; ++frame) {
        for (auto& holder : holders) {
            holder->setY(holder->y() - 2);
            holder->setAlpha(1.0 - 0.04 * (frame + 1));
        }
        render();
        ASSERT_TRUE(likeAFreshRenderer(renderer_, stage_)) << "frame " << frame;
    }
}

// The scene's stamp tells a changed picture from a still one: a change that shows changes it, a
// change to what render() passes over beyond the frame (a level's clip spinning far ahead) does
// not, and that thing coming into the frame does again.
TEST_F(RendererTest, TheSceneStampChangesWithWhatShowsAndNotWithWhatIsBeyondTheFrame) {
    auto world = stage_.addChild(std::make_shared<rt::Sprite>());
    auto shown = world->addChild(std::make_shared<rt::Sprite>());
    auto shownPart = shown->addChild(rect(0, 0, 20, 20, 0xFF0000));
    auto ahead = world->addChild(std::make_shared<rt::Sprite>());
    ahead->setX(2000);
    auto aheadPart = ahead->addChild(rect(0, 0, 20, 20, 0x0000FF));
    render();
    const std::uint64_t still = renderer_.sceneStamp(stage_);
    EXPECT_EQ(renderer_.sceneStamp(stage_), still);

    // Beyond the frame: turning, redrawn, hidden and shown again.
    aheadPart->setRotation(45);
    aheadPart->graphics().clear();
    aheadPart->graphics().beginFill(0x00FF00);
    aheadPart->graphics().drawCircle(0, 0, 10);
    aheadPart->setVisible(false);
    aheadPart->setVisible(true);
    EXPECT_EQ(renderer_.sceneStamp(stage_), still);

    const struct {
        const char* change;
        std::function<void()> make;
    } showing[] = {
        {"a shown piece turns", [&] { shownPart->setRotation(10); }},
        {"a shown piece is redrawn", [&] { shownPart->graphics().drawCircle(5, 5, 2); }},
        {"the clip ahead comes into the frame", [&] { ahead->setX(700); }},
        {"the world scrolls", [&] { world->setX(-3); }},
    };
    std::uint64_t before = still;
    for (const auto& item : showing) {
        SCOPED_TRACE(item.change);
        item.make();
        const std::uint64_t after = renderer_.sceneStamp(stage_);
        EXPECT_NE(after, before);
        before = after;
    }
}

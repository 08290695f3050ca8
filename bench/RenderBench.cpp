/*
 * Times the renderer drawing a whole stage into its pixel buffer, for a static play-screen-like
 * frame, the same frame scrolling, and ten text fields. Each benchmark builds its scene once,
 * outside the timed loop, and keeps one renderer across all iterations, so whatever the renderer
 * keeps between renders is reused from frame to frame. Passing the pixels to DoNotOptimize stops
 * the compiler from dropping a render whose result is never read.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Renderer.h"

namespace {

// A play-screen-like frame: a full-screen background bitmap, a 400-vertex ground polygon with a
// repeating bitmap fill reaching far beyond both screen edges, about 120 bitmaps (scenery,
// stars, tokens) and 40 stroked circles (crash spots), in a scrolling world.
struct SyntheticFrame {
    rt::Stage stage;
    std::shared_ptr<rt::Sprite> world;

    SyntheticFrame() {
        auto sky = std::make_shared<rt::BitmapData>(800, 480, false, 0xFF87CEEB);
        sky->fillRect(rt::Rectangle(0, 300, 800, 180), 0xFF9ACD32);
        stage.addChild(std::make_shared<rt::Bitmap>(sky));

        world = stage.addChild(std::make_shared<rt::Sprite>());
        auto texture = std::make_shared<rt::BitmapData>(64, 64, false, 0xFF8B5A2B);
        texture->fillRect(rt::Rectangle(0, 0, 32, 32), 0xFF6B4226);
        auto ground = world->addChild(std::make_shared<rt::Shape>());
        auto& g = ground->graphics();
        g.beginBitmapFill(texture);
        g.moveTo(-2000, 600);
        // 398 points from x -2000 to -2000 + 397 * 16 = 4352, with y swinging 40 above and below
        // 380. With the moveTo and the closing lineTo to 4400 that makes the 400 vertices.
        for (int i = 0; i < 398; ++i)
            g.lineTo(-2000 + i * 16.0, 380 + 40 * std::sin(i * 0.15));
        g.lineTo(4400, 600);
        g.endFill();

        // A transparent 40 x 40 bitmap with an opaque 32 x 32 square inset by 4 on every side, so
        // each of the 120 copies is drawn with alpha.
        auto sprite = std::make_shared<rt::BitmapData>(40, 40, true, 0x00000000);
        sprite->fillRect(rt::Rectangle(4, 4, 32, 32), 0xFFFFD700);
        for (int i = 0; i < 120; ++i) {
            auto b = world->addChild(std::make_shared<rt::Bitmap>(sprite));
            // The modulos keep every copy inside the frame: x stays within 0..759, so a 40-wide
            // bitmap ends by 799, and y stays within 0..439. For example, i = 15 lands at (795 %
            // 760, 3165 % 440) = (35, 85).
            b->setX((i * 53) % 760);
            b->setY((i * 211) % 440);
        }
        for (int i = 0; i < 40; ++i) {
            auto ring = world->addChild(std::make_shared<rt::Shape>());
            ring->graphics().lineStyle(2, 0x000000);
            ring->graphics().drawCircle(0, 0, 15);
            ring->setX((i * 97) % 800);
            ring->setY((i * 41) % 480);
        }
    }
};

void BM_RenderSyntheticFrame(benchmark::State& state) {
    SyntheticFrame frame;
    rt::Renderer renderer;
    for (auto _ : state) {
        renderer.render(frame.stage);
        benchmark::DoNotOptimize(renderer.pixels());
    }
}
BENCHMARK(BM_RenderSyntheticFrame)->Unit(benchmark::kMillisecond);

// The same frame while the world scrolls by a fraction of a pixel each frame.
void BM_RenderScrollingFrame(benchmark::State& state) {
    SyntheticFrame frame;
    rt::Renderer renderer;
    double x = 0;
    for (auto _ : state) {
        // After 108 frames x is -399.6, and the 109th step to -403.3 resets it to 0. Because 3.7
        // is not a whole number, most frames land on a fractional offset.
        x -= 3.7;
        if (x < -400)
            x = 0;
        frame.world->setX(x);
        renderer.render(frame.stage);
        benchmark::DoNotOptimize(renderer.pixels());
    }
}
BENCHMARK(BM_RenderScrollingFrame)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Ten text fields (score, lives, timer, captions) over a plain stage.
void BM_RenderTenTextFields(benchmark::State& state) {
    rt::Stage stage;
    for (int i = 0; i < 10; ++i) {
        auto field = stage.addChild(std::make_shared<rt::TextField>());
        field->setDefaultTextFormat(rt::TextFormat("DejaVu Sans", 18, 0x202020, true));
        field->setText("Score " + std::to_string(i * 1234));
        // Two columns, at x 20 and 420, and five rows 60 apart, from y 20 to 260.
        field->setX(20 + (i % 2) * 400);
        field->setY(20 + (i / 2) * 60);
        field->setWidth(300);
        field->setHeight(30);
    }
    rt::Renderer renderer;
    for (auto _ : state) {
        renderer.render(stage);
        benchmark::DoNotOptimize(renderer.pixels());
    }
}
BENCHMARK(BM_RenderTenTextFields)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Times the two hit tests of a game-style display list: a stage holding one shifted area sprite
 * with a row of drawn object sprites and a rotated rider sprite. One benchmark turns the rider's
 * origin into stage coordinates and tests that point against every object; the other tests the
 * rider against every object. Hits are summed and passed to DoNotOptimize so the tests are kept.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace {

// A scrolling game area holding `n` level objects, each a small drawn skin: what the object pass
// tests every frame with hitTestPoint and hitTestObject.
struct Level {
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<rt::Sprite> area = stage->addChild(std::make_shared<rt::Sprite>());
    std::vector<std::shared_ptr<rt::Sprite>> objects;
    std::shared_ptr<rt::Sprite> rider;

    explicit Level(int n) {
        area->setX(-1200);
        area->setY(40);
        for (int i = 0; i < n; ++i) {
            auto o = area->addChild(std::make_shared<rt::Sprite>());
            auto skin = o->addChild(std::make_shared<rt::Sprite>());
            skin->graphics().lineStyle(2, 0);
            skin->graphics().beginFill(0xFF0000);
            skin->graphics().drawRect(-20, -40, 40, 40);
            // Objects are 37 pixels apart, and their heights cycle through 7 steps of 11 pixels.
            // The rider at x 1400 falls between objects 37 and 38.
            o->setX(i * 37.0);
            o->setY(300 - (i % 7) * 11.0);
            objects.push_back(o);
        }
        rider = area->addChild(std::make_shared<rt::Sprite>());
        rider->graphics().beginFill(0);
        rider->graphics().drawRect(-30, -50, 60, 50);
        rider->setRotation(12);
        rider->setX(1400);
        rider->setY(280);
    }
};

void BM_HitTestPointOver500Objects(benchmark::State& state) {
    Level level(500);
    int hits = 0;
    for (auto _ : state) {
        rt::Point p = level.rider->localToGlobal({0, 0});
        for (const auto& o : level.objects)
            hits += o->hitTestPoint(p.x, p.y, false);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_HitTestPointOver500Objects);

void BM_HitTestObjectOver500Objects(benchmark::State& state) {
    Level level(500);
    int hits = 0;
    for (auto _ : state) {
        for (const auto& o : level.objects)
            hits += o->hitTestObject(*level.rider);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_HitTestObjectOver500Objects);

}  // namespace

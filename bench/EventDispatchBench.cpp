#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

namespace {

// ENTER_FRAME reaching 500 listeners, the size of a large level's object pass.
void BM_EnterFrameTo500Listeners(benchmark::State& state) {
    rt::EventDispatcher stage;
    int calls = 0;
    for (int i = 0; i < 500; ++i) {
        stage.addEventListener(rt::Event::ENTER_FRAME, [&calls](rt::Event&) { ++calls; });
    }
    rt::Event frame(rt::Event::ENTER_FRAME);
    for (auto _ : state) {
        stage.dispatchEvent(frame);
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_EnterFrameTo500Listeners);

// The frame's ENTER_FRAME broadcast to 500 display objects with one listener each, as the level
// objects of a large level register them.
void BM_EnterFrameBroadcastTo500Objects(benchmark::State& state) {
    rt::Runtime runtime;
    auto parent = std::make_shared<rt::Sprite>();
    int calls = 0;
    for (int i = 0; i < 500; ++i) {
        auto s = parent->addChild(std::make_shared<rt::Sprite>());
        s->addEventListener(rt::Event::ENTER_FRAME, [&calls](rt::Event&) { ++calls; });
    }
    for (auto _ : state) {
        rt::DisplayObject::broadcastEnterFrame();
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_EnterFrameBroadcastTo500Objects);

}  // namespace

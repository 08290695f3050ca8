#include <benchmark/benchmark.h>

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

}  // namespace

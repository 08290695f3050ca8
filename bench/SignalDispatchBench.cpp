#include <benchmark/benchmark.h>

#include "extension/signals/Signal.h"

namespace {

// A signal carrying one record to ten listeners, as a loaded leaderboard reaches its clients.
void BM_SignalDispatchTo10Listeners(benchmark::State& state) {
    ext::Signal signal({ext::ValueClass::of("Object")});
    int calls = 0;
    for (int i = 0; i < 10; ++i)
        signal.add(rt::Function([&calls](rt::Value) { ++calls; }));
    std::vector<rt::Value> values = {rt::Value::object()};
    for (auto _ : state)
        signal.dispatch(values);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_SignalDispatchTo10Listeners);

// Registering and removing a listener while others are registered.
void BM_SignalAddRemove(benchmark::State& state) {
    ext::Signal signal;
    for (int i = 0; i < 10; ++i)
        signal.add(rt::Function([] {}));
    rt::Function f([] {});
    for (auto _ : state) {
        signal.add(f);
        signal.remove(f);
    }
}
BENCHMARK(BM_SignalAddRemove);

}  // namespace

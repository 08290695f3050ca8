/*
 * Times repeated flushes of one save record of about 2 KB. The runtime's data directory is pointed
 * at a fresh temporary directory, and the record is filled once. The record's file size is then
 * reported as a counter, and each iteration changes one field and flushes again.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "runtime/core/Runtime.h"
#include "runtime/storage/SharedObject.h"

// Flush of a save record of about 2 KB: the game's progress (15 medal triples), flags and a
// few strings, written atomically with its fsyncs.
static void BM_SharedObjectFlush2KB(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "bmx-bench-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX of the string's own buffer in place, so that buffer is
    // passed directly and must still end in those six placeholder characters.
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    rt::RuntimeOptions options;
    options.dataDir = dir;
    rt::Runtime runtime(options);
    auto store = rt::SharedObject::getLocal("Skarv");
    rt::Value data = store->data();
    data.set("loadAble", true);
    data.set("levelMax", 9);
    data.set("rated", false);
    data.set("highScore", 17500);
    rt::Value medals = rt::Value::array();
    for (int i = 0; i < 15; ++i)
        medals.push(rt::Value::array({i < 9, i < 5, i % 3 == 0}));
    data.set("medalData", medals);
    for (int i = 0; i < 12; ++i) {
        data.set("note" + std::to_string(i), std::string(100, static_cast<char>('a' + i)));
    }
    // The comma operator flushes first, so the file exists before its size is read and the counter
    // shows the size actually written.
    std::size_t bytes = std::filesystem::file_size((store->flush(), dir + "/Skarv.json"));
    state.counters["record_bytes"] = static_cast<double>(bytes);

    int i = 0;
    for (auto _ : state) {
        // Each pass writes a different levelMax from the last one, cycling through 0 to 14.
        data.set("levelMax", ++i % 15);
        benchmark::DoNotOptimize(store->flush());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SharedObjectFlush2KB)->Unit(benchmark::kMicrosecond);

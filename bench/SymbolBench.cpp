// Constructing the scenery bitmaps of a large level (560, in the mix the level documents use):
// cold (first level of the run: each distinct symbol is rasterised once) and warm (later levels).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/symbols/registerSymbols.h"
#include "runtime/content/SymbolLibrary.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/RuntimeClasses.h"

namespace {

// Each name's total is scaled by 560/5764, where 5764 is the sum of all the totals, and every name
// keeps at least one copy. For example, flatRail gives 2658*560/5764 = 258 with integer division,
// and ground4 gives 0, which is raised to 1.
std::vector<std::string> levelMix() {
    // Occurrences over all fifteen documents, scaled down to one 560-object level.
    const std::vector<std::pair<std::string, int>> totals = {
        {"flatRail", 2658}, {"ground8", 1320}, {"railBit", 413}, {"flatRailStart", 315},
        {"tree", 170},      {"tree1", 112},    {"ground3", 97},  {"treebase", 93},
        {"ground2", 86},    {"oil2", 51},      {"oil3", 50},     {"gum2", 49},
        {"corner2", 45},    {"corner4", 45},   {"ground6", 37},  {"ground5", 36},
        {"oil4", 35},       {"tree2", 21},     {"gum1", 16},     {"gum4", 16},
        {"corner1", 15},    {"corner3", 15},   {"oil1", 15},     {"ground9", 13},
        {"railStart", 11},  {"ground7", 11},   {"tree3", 10},    {"ground1", 8},
        {"ground4", 1}};
    std::vector<std::string> names;
    for (const auto& [name, count] : totals) {
        int n = std::max(1, count * 560 / 5764);
        names.insert(names.end(), static_cast<std::size_t>(n), name);
    }
    // Resize pads any shortfall left by rounding down with flatRail, or trims any excess from the
    // end, so the list is always exactly 560 names.
    names.resize(560, "flatRail");
    return names;
}

void buildScenery(benchmark::State& state, bool cold) {
    rt::Runtime runtime;
    // Symbols are registered once, before the loop, so the lookups by name inside the timed loop
    // find the game's classes.
    registerSymbols();
    const auto names = levelMix();
    auto dir = rt::content::SymbolLibrary::contentDirectory();
    for (auto _ : state) {
        // In the cold case, a new shared library is loaded from the content directory outside the
        // timing. The timed part then pays for rasterising each distinct symbol afresh.
        if (cold) {
            state.PauseTiming();
            rt::content::SymbolLibrary::setShared(
                std::make_shared<rt::content::SymbolLibrary>(rt::content::Catalogue::load(dir)));
            state.ResumeTiming();
        }
        std::vector<std::shared_ptr<rt::BitmapData>> made;
        made.reserve(names.size());
        for (const auto& name : names)
            made.push_back(rt::getDefinitionByName(name).create<rt::BitmapData>());
        // All 560 bitmaps are held before any is disposed, and their disposal is timed along with
        // their construction.
        for (auto& b : made)
            b->dispose();
        benchmark::DoNotOptimize(made.data());
    }
    // Items are counted as bitmaps, 560 per iteration, so the report gives a per-bitmap rate.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

void BM_LevelSceneryBitmapsCold(benchmark::State& state) {
    buildScenery(state, true);
}
void BM_LevelSceneryBitmapsWarm(benchmark::State& state) {
    buildScenery(state, false);
}

}  // namespace

BENCHMARK(BM_LevelSceneryBitmapsCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSceneryBitmapsWarm)->Unit(benchmark::kMillisecond);

// Hitches and the cost of a rendered frame, on the committed level-15 medal ride (the level's
// cold first build is BM_ColdLevelBuild, beside the real rides):
//  - BM_Level15RideFrames: every frame of the ride ticked and rendered; the counters give the
//    slowest frames (tick plus render) and the render time per frame beside a plain cairo frame
//    of a scrolling level-like scene drawn in the same run, after the ride (the reference the
//    renderer is held to).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/app/GAMESCREEN.h"
#include "game/app/LevelStart.h"
#include "replay/Replay.h"
#include "replay/ScratchDataDir.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the calling thread: on a loaded machine it leaves out the time other processes
// had the core, which wall-clock time of a single frame cannot.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double percentileOf(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[at];
}

rt::RuntimeOptions headlessOptions(const std::filesystem::path& dataDir) {
    rt::RuntimeOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    return options;
}

// A scrolling level-like frame drawn with cairo alone: a full-frame sky, a textured ground
// polygon, 120 small images and 40 stroked rings, moved by a fraction of a pixel each frame.
class PlainCairoFrame {
  public:
    PlainCairoFrame()
        : frame_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 480)),
          sky_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 480)),
          texture_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64)),
          sprite_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40)) {
        paint(sky_, 0.53, 0.81, 0.92);
        paint(texture_, 0.55, 0.35, 0.17);
        cairo_t* cr = cairo_create(sprite_);
        cairo_rectangle(cr, 4, 4, 32, 32);
        cairo_set_source_rgb(cr, 1, 0.84, 0);
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    ~PlainCairoFrame() {
        for (cairo_surface_t* s : {frame_, sky_, texture_, sprite_})
            cairo_surface_destroy(s);
    }
    PlainCairoFrame(const PlainCairoFrame&) = delete;
    PlainCairoFrame& operator=(const PlainCairoFrame&) = delete;

    void draw(double scroll) {
        cairo_t* cr = cairo_create(frame_);
        cairo_set_source_surface(cr, sky_, 0, 0);
        cairo_paint(cr);
        cairo_translate(cr, -scroll, 0);
        cairo_move_to(cr, -2000, 600);
        for (int i = 0; i < 398; ++i)
            cairo_line_to(cr, -2000 + i * 16.0, 380 + 40 * std::sin(i * 0.15));
        cairo_line_to(cr, 4400, 600);
        cairo_close_path(cr);
        cairo_set_source_surface(cr, texture_, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        for (int i = 0; i < 120; ++i) {
            cairo_set_source_surface(cr, sprite_, (i * 53) % 760, (i * 211) % 440);
            cairo_paint(cr);
        }
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int i = 0; i < 40; ++i) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, (i * 97) % 800, (i * 41) % 480, 15, 0, 2 * M_PI);
        }
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_flush(frame_);
    }

  private:
    static void paint(cairo_surface_t* surface, double r, double g, double b) {
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    cairo_surface_t* frame_;
    cairo_surface_t* sky_;
    cairo_surface_t* texture_;
    cairo_surface_t* sprite_;
};

void BM_Level15RideFrames(benchmark::State& state) {
    const Replay replay =
        Replay::load(std::filesystem::path(BMX_SOURCE_DIR) / "replays" / "level15-medals.replay");
    for (auto _ : state) {
        std::vector<double> ticks, renders, references, cpuFrames, cpuRenders, cpuReferences;
        ScratchDataDir dataDir;
        rt::RuntimeOptions options = headlessOptions(dataDir.path());
        options.fps = replay.fps;
        options.seed = replay.seed;
        rt::Runtime runtime(options);
        auto stage = std::make_shared<rt::Stage>();
        stage->setFrameRate(replay.fps);
        rt::HeadlessOptions headless;
        headless.frames = replay.frameLimit();
        headless.input = replay.events;
        rt::HeadlessBackend backend(runtime, *stage, std::move(headless));
        LevelStart start(stage, replay.level);
        rt::Renderer renderer;
        PlainCairoFrame reference;
        auto tickStart = Clock::now();
        double cpuStart = threadCpuMs();
        backend.setAfterFrame([&](std::uint64_t) {
            ticks.push_back(msSince(tickStart));
            const auto renderStart = Clock::now();
            const double cpuRenderStart = threadCpuMs();
            renderer.render(*stage);
            renders.push_back(msSince(renderStart));
            const double cpuRendered = threadCpuMs();
            cpuRenders.push_back(cpuRendered - cpuRenderStart);
            cpuFrames.push_back(cpuRendered - cpuStart);
            tickStart = Clock::now();
            cpuStart = threadCpuMs();
        });
        backend.setStopWhen([&](std::uint64_t) { return start.screen()->destroyed(); });
        backend.run();
        // The reference frames follow the ride, as many as it had, back to back as the ride's
        // own frames are drawn: drawn between them, each would find the caches full of the
        // other's pixels and both would read slower than either runs.
        for (std::size_t frame = 1; frame <= renders.size(); ++frame) {
            const auto referenceStart = Clock::now();
            const double cpuReferenceStart = threadCpuMs();
            // The ground spans x -2000 to 4400: scrolling wraps so that it always fills the view.
            reference.draw(std::fmod(static_cast<double>(frame) * 7.3, 3600.0));
            references.push_back(msSince(referenceStart));
            cpuReferences.push_back(threadCpuMs() - cpuReferenceStart);
        }

        std::vector<double> frames(ticks.size());
        for (std::size_t i = 0; i < ticks.size(); ++i)
            frames[i] = ticks[i] + renders[i];
        std::vector<double> sorted = frames;
        std::sort(sorted.rbegin(), sorted.rend());
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["frame_max_ms"] = sorted.empty() ? 0 : sorted[0];
        state.counters["frame_2nd_ms"] = sorted.size() > 1 ? sorted[1] : 0;
        state.counters["frame_max_at"] = static_cast<double>(
            std::max_element(frames.begin(), frames.end()) - frames.begin() + 1);
        state.counters["frames_over_8ms"] = static_cast<double>(
            std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 8.0; }));
        state.counters["frame_cpu_max_ms"] = percentileOf(cpuFrames, 1.0);
        state.counters["frame_cpu_max_at"] = static_cast<double>(
            std::max_element(cpuFrames.begin(), cpuFrames.end()) - cpuFrames.begin() + 1);
        // The slowest frame after the first (which sets up the text renderer's fonts).
        state.counters["frame_cpu_max_after_first_ms"] =
            cpuFrames.size() > 1 ? *std::max_element(cpuFrames.begin() + 1, cpuFrames.end()) : 0;
        state.counters["frames_cpu_over_8ms"] = static_cast<double>(
            std::count_if(cpuFrames.begin(), cpuFrames.end(), [](double ms) { return ms > 8.0; }));
        state.counters["render_cpu_p50_us"] = percentileOf(cpuRenders, 0.5) * 1000;
        state.counters["render_cpu_to_reference_cpu"] =
            percentileOf(cpuRenders, 0.5) / percentileOf(cpuReferences, 0.5);
        state.counters["tick_p50_us"] = percentileOf(ticks, 0.5) * 1000;
        state.counters["tick_max_ms"] = percentileOf(ticks, 1.0);
        state.counters["render_p50_us"] = percentileOf(renders, 0.5) * 1000;
        state.counters["render_p99_us"] = percentileOf(renders, 0.99) * 1000;
        state.counters["render_max_ms"] = percentileOf(renders, 1.0);
        state.counters["reference_p50_us"] = percentileOf(references, 0.5) * 1000;
        state.counters["render_to_reference"] =
            percentileOf(renders, 0.5) / percentileOf(references, 0.5);
    }
}
BENCHMARK(BM_Level15RideFrames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

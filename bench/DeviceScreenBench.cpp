// What the device's screen adds to a frame: the phone's screen (960 x 640 pixels) made from the
// rendered stage, with and without a banner-sized image view and a label over it. Nothing
// changes between frames, so the overlay's cached picture is only composited.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "device/ui/ImageView.h"
#include "device/ui/Label.h"
#include "device/ui/Screen.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/ScreenFrame.h"

namespace {

// A 320 x 50 point banner picture at the screen's scale.
std::optional<dev::Image> bannerImage() {
    // 640 x 100 pixels is the banner's 320 x 50 points at scale 2, painted in one solid colour.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 100);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.9, 0.4, 0.1);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<std::uint8_t> png;
    // Cairo hands the PNG over in chunks; each one is appended to the vector, and the callback
    // reports success every time.
    cairo_surface_write_to_png_stream(
        s,
        [](void* out, const unsigned char* data, unsigned int length) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(out);
            bytes->insert(bytes->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    // The surface is freed once it is encoded; only the PNG bytes are kept.
    cairo_surface_destroy(s);
    // The bytes are decoded at scale 2, which matches the pixel size above.
    return dev::Image::decode(png, 2.0);
}

// Each iteration renders an unchanging 800 x 480 stage and composes it with the screen into a 960
// x 640 frame. withViews decides whether the banner and label exist.
void phoneFrame(benchmark::State& state, bool withViews) {
    rt::Runtime runtime;
    rt::Stage stage;
    auto sky = std::make_shared<rt::BitmapData>(800, 480, false, 0xFF87CEEB);
    sky->fillRect(rt::Rectangle(0, 300, 800, 180), 0xFF9ACD32);
    stage.addChild(std::make_shared<rt::Bitmap>(sky));
    // The screen is 480 x 320 points at 960 x 640 pixels; it is installed before the views because
    // they are added to the key window's root view.
    dev::Screen& screen = dev::Screen::install(runtime, {480, 320}, {960, 640});
    if (withViews) {
        auto& root = *dev::Window::key().rootViewController()->view();
        // At y 270 with height 50, the banner reaches y 320, the bottom edge of the 320-point
        // screen.
        auto banner = std::make_shared<dev::ImageView>(dev::makeRect(80, 270, 320, 50));
        banner->setImage(bannerImage());
        root.addSubview(banner);
        auto label = std::make_shared<dev::Label>(dev::makeRect(80, 240, 320, 24));
        label->setText("Banner label");
        label->setFont(17, true);
        root.addSubview(label);
    }
    rt::Renderer renderer;
    rt::ScreenFrame frame(960, 640);
    for (auto _ : state) {
        renderer.render(stage);
        frame.compose(renderer.surface(), screen);
        // This keeps the composed pixels from being optimised away.
        benchmark::DoNotOptimize(frame.pixels());
    }
}

void BM_PhoneScreenFrameWithoutViews(benchmark::State& state) {
    phoneFrame(state, false);
}
BENCHMARK(BM_PhoneScreenFrameWithoutViews)->Unit(benchmark::kMillisecond);

void BM_PhoneScreenFrameWithBannerAndLabel(benchmark::State& state) {
    phoneFrame(state, true);
}
BENCHMARK(BM_PhoneScreenFrameWithBannerAndLabel)->Unit(benchmark::kMillisecond);

// The overlay's own share of a frame: compositing its cached picture.
void BM_OverlayDrawUnchanged(benchmark::State& state) {
    // Only the screen is installed; no stage is rendered, so the loop times the overlay's drawing
    // alone.
    rt::Runtime runtime;
    dev::Screen& screen = dev::Screen::install(runtime, {480, 320}, {960, 640});
    auto& root = *dev::Window::key().rootViewController()->view();
    auto banner = std::make_shared<dev::ImageView>(dev::makeRect(80, 270, 320, 50));
    banner->setImage(bannerImage());
    root.addSubview(banner);
    auto label = std::make_shared<dev::Label>(dev::makeRect(80, 240, 320, 24));
    label->setText("Banner label");
    root.addSubview(label);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 960, 640);
    cairo_t* cr = cairo_create(target);
    // Scale 2 maps the 480 x 320 points of the views onto the 960 x 640 target.
    cairo_scale(cr, 2, 2);
    // The views never change between calls, so each draw reuses the same state.
    for (auto _ : state)
        screen.draw(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_OverlayDrawUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

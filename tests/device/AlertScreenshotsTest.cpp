// Pictures of alerts over the running game on a phone and a pad screen, written into the build
// folder (their paths are printed) for a person to look at; the test checks what can be checked
// by pixels: the screen's size, the dimmed game around the panel and the lighter panel.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/ui/AlertView.h"
#include "device/ui/Screen.h"
#include "game/app/Main.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/backend/headless/RecordingMixer.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct AlertShot {
    std::string name;
    dev::Size points;
    dev::Size pixels;
    std::string title, message, cancel, other;
};

// Runs the game to its menu, shows the alert and takes a screenshot once it has faded in.
fs::path takeAlertShot(const AlertShot& shot) {
    const TempFolder data("bmx-device-shots");
    const fs::path out = fs::path(BMX_BINARY_DIR) / "device-screenshots" / (shot.name + ".png");
    fs::create_directories(out.parent_path());
    rt::RuntimeOptions options;
    options.dataDir = data;
    options.server = "http://127.0.0.1:9/";  // nothing listens: the version check fails fast
    rt::Runtime runtime(options);
    runtime.setSoundMixer(std::make_shared<rt::RecordingMixer>());
    registerSymbols();
    rt::Stage stage;
    stage.addChild(std::make_shared<Main>());
    dev::Screen::install(runtime, shot.points, shot.pixels);

    rt::HeadlessOptions headless;
    headless.screenshots.push_back({40, out});
    rt::HeadlessBackend backend(runtime, stage, headless);
    std::shared_ptr<dev::AlertView> alert;
    backend.setAfterFrame([&](std::uint64_t frame) {
        if (frame != 20)
            return;
        alert = std::make_shared<dev::AlertView>(shot.title, shot.message,
                                                 std::weak_ptr<dev::AlertViewDelegate>(),
                                                 shot.cancel, std::vector<std::string>{shot.other});
        alert->show();
    });
    backend.run();
    stage.removeChildren();
    std::printf("device screenshot: %s\n", out.c_str());
    return out;
}

double alertBrightness(std::uint32_t pixel) {
    return (((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) / 3.0;
}

TEST(AlertScreenshots, PhoneAndPadInEnglishAndChinese) {
    const std::vector<AlertShot> shots = {
        {"alert-phone-en",
         {480, 320},
         {960, 640},
         "Having fun?",
         "loving this game? Please rate 5 star for it if you do.",
         "No",
         "Yes"},
        {"alert-phone-zh",
         {480, 320},
         {960, 640},
         "好玩吗?",
         "如果您喜欢这个游戏，请给它个五星吧!",
         "下次吧",
         "喜欢"},
        {"alert-pad-en",
         {1024, 768},
         {2048, 1536},
         "Having fun?",
         "loving this game? Please rate 5 star for it if you do.",
         "No",
         "Yes"},
        {"alert-pad-zh",
         {1024, 768},
         {2048, 1536},
         "好玩吗?",
         "如果您喜欢这个游戏，请给它个五星吧!",
         "下次吧",
         "喜欢"},
    };
    for (const AlertShot& shot : shots) {
        const fs::path path = takeAlertShot(shot);
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << path;
        const int width = cairo_image_surface_get_width(png);
        const int height = cairo_image_surface_get_height(png);
        EXPECT_EQ(width, static_cast<int>(shot.pixels.width)) << shot.name;
        EXPECT_EQ(height, static_cast<int>(shot.pixels.height)) << shot.name;
        const auto pixel = [&](int x, int y) {
            const auto* row =
                cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
            return reinterpret_cast<const std::uint32_t*>(row)[x];
        };
        // The panel's light grey just inside its left edge, halfway down; the dimmed game
        // beside it, outside the panel.
        const double scale = shot.pixels.width / shot.points.width;
        const int panelLeft =
            static_cast<int>((shot.points.width - dev::AlertView::kWidth) / 2 * scale);
        EXPECT_GT(alertBrightness(pixel(panelLeft + 4, height / 2)), 200) << shot.name;
        EXPECT_LT(alertBrightness(pixel(panelLeft / 2, height / 2)), 190) << shot.name;
        cairo_surface_destroy(png);
    }
}

}  // namespace

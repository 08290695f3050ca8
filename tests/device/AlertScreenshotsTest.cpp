// Pictures of alerts over the running game on a phone and a pad screen, written into the build
// folder (their paths are printed) for a person to look at; the test checks what can be checked
// by pixels: the screen's size, the dimmed game around the panel and the lighter panel.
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
#include "tests/support/PngImage.h"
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
        const PngImage png(path);
        ASSERT_TRUE(png.ok()) << path;
        const int height = png.height();
        EXPECT_EQ(png.width(), static_cast<int>(shot.pixels.width)) << shot.name;
        EXPECT_EQ(height, static_cast<int>(shot.pixels.height)) << shot.name;
        // The panel's light grey just inside its left edge, halfway down; the dimmed game
        // beside it, outside the panel.
        const double scale = shot.pixels.width / shot.points.width;
        const int panelLeft =
            static_cast<int>((shot.points.width - dev::AlertView::kWidth) / 2 * scale);
        EXPECT_GT(png.brightness(panelLeft + 4, height / 2), 200) << shot.name;
        EXPECT_LT(png.brightness(panelLeft / 2, height / 2), 190) << shot.name;
    }
}

}  // namespace

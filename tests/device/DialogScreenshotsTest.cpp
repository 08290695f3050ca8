// Pictures of the extension's dialogs over the running game on a started phone, written into the
// build folder (their paths are printed) for a person to look at: the rating alert in English and
// in simplified Chinese, a server dialog, the loading alert and the in-app store page. The game
// makes its own extension calls at start; the test makes the dialog calls through the facade, as
// the game's end-of-level prompt does, and answers an alert by the keyboard. The pixels checked
// are what tells them apart: a light panel over the dimmed game, or the white store page.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/core/Device.h"
#include "device/store/StoreItems.h"
#include "device/ui/AlertView.h"
#include "device/ui/Screen.h"
#include "extension/facade/GCExtension.h"
#include "extension/native/NativeState.h"
#include "game/app/Main.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/backend/headless/RecordingMixer.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/extension/ExtensionContext.h"
#include "tests/device/PngBytes.h"
#include "tests/support/PngImage.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ext::GCExtension;

constexpr std::uint32_t kEnter = 13;

// A 256-pixel icon in the game's flat style: a sky, a hill and a wheel.
std::vector<std::uint8_t> drawIcon() {
    return device_test::drawnPng(256, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.36, 0.70, 0.93);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.32, 0.62, 0.25);
        cairo_move_to(cr, 0, 190);
        cairo_curve_to(cr, 80, 130, 170, 150, 256, 120);
        cairo_line_to(cr, 256, 256);
        cairo_line_to(cr, 0, 256);
        cairo_fill(cr);
        cairo_set_line_width(cr, 14);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
        cairo_arc(cr, 128, 112, 48, 0, 6.2832);
        cairo_stroke(cr);
    });
}

struct DialogShot {
    std::string name;
    std::string profile;
    // What happens after which frame.
    std::map<std::uint64_t, std::function<void()>> script;
    std::uint64_t frame;
};

// Runs the game on the device, plays the script and takes the screenshot.
fs::path takeDialogShot(const DialogShot& shot) {
    static const std::vector<std::uint8_t> icon = drawIcon();
    const TempFolder data("bmx-dialog-shots");
    const fs::path out = fs::path(BMX_BINARY_DIR) / "device-screenshots" / (shot.name + ".png");
    fs::create_directories(out.parent_path());
    rt::RuntimeOptions options;
    options.dataDir = data;
    options.device = true;
    options.server = "http://127.0.0.1:9/";  // nothing listens: the version check fails fast
    rt::Runtime runtime(options);
    dev::Device::start(runtime, dev::DeviceProfile::find(shot.profile));
    dev::StoreItems::current().add("700000001", "Rope Runner",
                                   "Swing from rope to rope across the canyon.", icon);
    runtime.setSoundMixer(std::make_shared<rt::RecordingMixer>());
    registerSymbols();
    rt::Stage stage;
    stage.addChild(std::make_shared<Main>());

    rt::HeadlessOptions headless;
    headless.screenshots.push_back({shot.frame, out});
    rt::HeadlessBackend backend(runtime, stage, headless);
    backend.setAfterFrame([&](std::uint64_t frame) {
        if (auto it = shot.script.find(frame); it != shot.script.end())
            it->second();
    });
    backend.run();
    stage.removeChildren();
    std::printf("device screenshot: %s\n", out.c_str());
    return out;
}

// The values the shots depend on are a fresh start's (each shot has a runtime of its own), but
// that the server has switched dialogs on ("showPopWinApps") so that a web link makes a dialog too.
void freshValues() {
    ext::native::NativeState::ofExtensionData(
        rt::ExtensionContext::extensionData("com.tovik.extensions"))
        .store.bShowInnerMoreApps = false;
}

void rate() {
    freshValues();
    GCExtension::rateForGame("Skarv");
}
void serverDialog() {
    freshValues();
    GCExtension::popWindow("New levels", "Version 1.1 brings five new parks. Update now?", "Update",
                           "Later", "itms-apps://itunes.apple.com/app/id700000002", std::nullopt);
}
void storeDialog() {
    freshValues();
    GCExtension::popWindow("Rope Runner", "Our new game is free today. Have a look?", "Show me",
                           "Later", "http://itunes.apple.com/app/id700000001?mt=8", "appActive");
}
void confirm() {
    dev::Screen::current().keyDown(kEnter);
}

TEST(DialogScreenshots, RatingServerDialogLoadingAlertAndStorePage) {
    // The phone lets the dialog through to its alert: the server has switched dialogs on.
    const std::vector<DialogShot> shots = {
        {"rating-phone-en", "phone", {{20, rate}}, 40},
        {"rating-phone-zh", "zh-hans", {{20, rate}}, 40},
        {"server-dialog-phone", "phone", {{20, serverDialog}}, 40},
        {"loading-phone", "phone", {{20, storeDialog}, {30, confirm}}, 42},
        {"store-page-phone", "phone", {{20, storeDialog}, {30, confirm}}, 120},
        {"store-page-pad", "pad", {{20, storeDialog}, {30, confirm}}, 120},
    };
    for (const DialogShot& shot : shots) {
        // The facade traces every level it hears.
        std::vector<std::string> traced;
        rt::setTraceSink([&](const std::string& line) { traced.push_back(line); });
        const fs::path path = takeDialogShot(shot);
        rt::setTraceSink({});
        EXPECT_NE(std::find(traced.begin(), traced.end(), "internal event showingDialog"),
                  traced.end())
            << shot.name;
        const PngImage png(path);
        ASSERT_TRUE(png.ok()) << path;
        const int width = png.width();
        const int height = png.height();
        const double scale = width / (shot.profile == "pad" ? 1024.0 : 480.0);
        if (shot.name.starts_with("store-page")) {
            // The white page covers the game, corner to corner.
            EXPECT_GT(png.brightness(8, height - 8), 240) << shot.name;
            EXPECT_GT(png.brightness(width - 8, height / 2), 240) << shot.name;
        } else {
            const int panelLeft =
                static_cast<int>((width / scale - dev::AlertView::kWidth) / 2 * scale);
            EXPECT_GT(png.brightness(panelLeft + 4, height / 2), 200) << shot.name;
            EXPECT_LT(png.brightness(panelLeft / 2, height / 2), 190) << shot.name;
        }
    }
}

}  // namespace

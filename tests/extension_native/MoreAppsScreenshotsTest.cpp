// Pictures of the more-apps sheet over the running game, headless, as `bmx --headless --device`
// runs it: the game opens the extension on the simulated phone or pad, the sheet is opened with
// the whole catalogue listed, and a finger swipes to its last page. Written into the build folder
// (their paths are printed) for a person to look at; the test checks what pixels can show: the
// white panel over the dimmed game, and that the last page is not the first.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/core/Device.h"
#include "device/profile/DeviceProfile.h"
#include "device/ui/Screen.h"
#include "extension/native/ExtensionAdwhirl.h"
#include "extension/native/NativeState.h"
#include "game/app/Main.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/backend/headless/RecordingMixer.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/extension/ExtensionContext.h"
#include "tests/support/PngImage.h"
#include "tests/support/TempFolder.h"

namespace {

ext::native::NativeState& native() {
    return ext::native::NativeState::ofExtensionData(
        rt::ExtensionContext::extensionData("com.tovik.extensions"));
}

namespace fs = std::filesystem;

constexpr std::uint64_t kOpenFrame = 20;
constexpr std::uint64_t kFirstPageFrame = 40;
constexpr std::uint64_t kSwipeEvery = 15;

struct Shots {
    fs::path first, last;
};

// Opens the sheet at kOpenFrame, shoots the first page, then swipes page by page to the last
// one and shoots it once it has settled.
Shots takeShots(const std::string& profileName) {
    const TempFolder data("bmx-sheet-shots");
    const fs::path dir = fs::path(BMX_BINARY_DIR) / "device-screenshots";
    fs::create_directories(dir);
    const Shots shots{dir / ("more-apps-" + profileName + "-first.png"),
                      dir / ("more-apps-" + profileName + "-last.png")};
    rt::RuntimeOptions options;
    options.dataDir = data;
    options.device = true;
    options.server = "http://127.0.0.1:9/";  // nothing listens: the version check fails fast
    // The facade traces the status levels it hears; the pictures are what this test is after.
    rt::setTraceSink([](const std::string&) {});
    rt::Runtime runtime(options);
    runtime.setSoundMixer(std::make_shared<rt::RecordingMixer>());
    dev::Device::start(runtime, dev::DeviceProfile::find(profileName));
    native().store.showNativeMore = true;
    registerSymbols();
    rt::Stage stage;

    const bool pad = profileName == "pad";
    const int pages = pad ? 3 : 5;
    const std::uint64_t lastFrame = kFirstPageFrame + kSwipeEvery * (pages - 1) + 10;
    rt::HeadlessOptions headless;
    headless.frames = lastFrame;
    headless.screenshots.push_back({kFirstPageFrame, shots.first});
    headless.screenshots.push_back({lastFrame, shots.last});
    rt::HeadlessBackend backend(runtime, stage, headless);
    stage.addChild(std::make_shared<Main>());
    backend.setAfterFrame([&](std::uint64_t frame) {
        auto* manager =
            dynamic_cast<ext::native::ExtensionAdwhirl*>(native().managerInstance.get());
        if (!manager)
            return;
        if (frame == kOpenFrame) {
            manager->setShuffleClock([] { return 1800000000; });
            manager->showMoreApps();
        }
        if (frame > kFirstPageFrame && (frame - kFirstPageFrame) % kSwipeEvery == 0) {
            // A finger swipes right to left across the grid.
            auto& screen = dev::Screen::current();
            const double y = pad ? 300 : 120;
            const double width = screen.widthPoints();
            screen.pointerDown(width * 0.8, y);
            screen.pointerMove(width * 0.5, y);
            screen.pointerUp(width * 0.2, y);
        }
    });
    backend.run();
    stage.removeChildren();
    rt::setTraceSink(nullptr);
    std::printf("device screenshot: %s\ndevice screenshot: %s\n", shots.first.c_str(),
                shots.last.c_str());
    return shots;
}

TEST(MoreAppsScreenshots, FirstAndLastPageOnThePhoneAndThePad) {
    for (const std::string profile : {"phone", "pad"}) {
        SCOPED_TRACE(profile);
        const Shots shots = takeShots(profile);
        const PngImage first(shots.first), last(shots.last);
        ASSERT_TRUE(first.ok());
        ASSERT_TRUE(last.ok());
        const bool pad = profile == "pad";
        EXPECT_EQ(first.width(), pad ? 2048 : 960);
        EXPECT_EQ(first.height(), pad ? 1536 : 640);
        // Pixels per point: 2 on both. The panel runs from 8 points in, from 18 points down
        // (content top 10 + 8); the mask dims the game above it.
        EXPECT_GT(first.brightness(2 * 12, 2 * 22), 200);
        EXPECT_LT(first.brightness(2 * 100, 2 * 4), 120);
        EXPECT_FALSE(first.samePixels(last));
    }
}

}  // namespace

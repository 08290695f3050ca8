// The device's in-app store page: the profile's store keys, the load's completion on a device
// thread at a frame fixed by the runtime's clock, what the page shows, and its Done button.
#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/core/Device.h"
#include "device/profile/DeviceProfile.h"
#include "device/store/StoreItems.h"
#include "device/store/StoreProductViewController.h"
#include "device/threads/MainRunLoop.h"
#include "device/ui/ImageView.h"
#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/Window.h"
#include "tests/device/DeviceFixture.h"
#include "tests/device/PngBytes.h"
#include "tests/support/TempFolder.h"

namespace {

using dev::DeviceProfile;
using dev::ProfileError;

// The store value is spliced in as the profile's last key. The file is loaded in the return
// expression, before the temporary folder goes out of scope.
DeviceProfile withStore(const std::string& store) {
    const std::string text = R"({"idiom": "phone", "screenPoints": {"width": 480, "height": 320},
        "screenPixels": {"width": 960, "height": 640}, "systemVersion": "6.1",
        "machine": "iPhone4,1", "memoryBytes": 515899392, "languages": ["en"],
        "appVersion": "1.0", "installedSchemes": [], "store": )" +
                             store + "}";
    const TempFolder dir("bmx-store-profile");
    const auto file = dir.path() / "store.json";
    std::ofstream(file) << text;
    return DeviceProfile::load(file);
}

TEST(StoreProfile, KeysHaveDefaultsAndWrongValuesNameTheKey) {
    // An empty store object leaves every key at its default: both flags true and a latency of 0.5
    // seconds.
    const DeviceProfile plain = withStore("{}");
    EXPECT_TRUE(plain.storePage.productPage);
    EXPECT_TRUE(plain.storePage.reachable);
    EXPECT_EQ(plain.storePage.latencySeconds, 0.5);
    const DeviceProfile old =
        withStore(R"({"productPage": false, "reachable": false, "latencySeconds": 0})");
    EXPECT_FALSE(old.storePage.productPage);
    EXPECT_FALSE(old.storePage.reachable);
    EXPECT_EQ(old.storePage.latencySeconds, 0);

    // Each error message starts with the key's path under "store". It is matched with find, so the
    // message may carry more text.
    const struct {
        std::string store, error;
    } bad[] = {
        {R"({"productPage": "yes"})", "store.productPage: must be true or false, not \"yes\""},
        {R"({"reachable": 1})", "store.reachable: must be true or false, not 1"},
        {R"({"latencySeconds": -1})", "store.latencySeconds: must be a number of at least 0"},
        {R"({"latencySeconds": "1"})", "store.latencySeconds: must be a number of at least 0"},
    };
    // Every bad value must throw ProfileError. If a load returns, ADD_FAILURE records that the
    // value was accepted.
    for (const auto& c : bad) {
        try {
            withStore(c.store);
            ADD_FAILURE() << c.store << " was taken";
        } catch (const ProfileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// A PNG of one colour, as the program keeps its icons.
std::vector<std::uint8_t> pngOf(int side, std::uint32_t argb) {
    // The red, green and blue bytes of argb set the fill colour. The top byte is ignored and the
    // square is painted fully opaque.
    return device_test::drawnPng(side, [argb](cairo_t* cr) {
        cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                              (argb & 0xff) / 255.0, 1);
        cairo_paint(cr);
    });
}

// The delegate dismisses without animation, so the page is no longer presented by the time the
// test checks, right after Done.
struct Finished : dev::StoreProductViewControllerDelegate {
    int count = 0;
    void productViewControllerDidFinish(dev::StoreProductViewController& page) override {
        ++count;
        page.dismissViewController(false);
    }
};

class StorePageTest : public DeviceFixture {
  protected:
    // The phone with the store keys given.
    void start(dev::StoreProfile store = {}) {
        DeviceProfile profile = DeviceProfile::find("phone");
        profile.storePage = store;
        startRuntime(profile);
    }

    // Loads an item and steps until its completion has reached the main thread.
    struct Outcome {
        bool result = false;
        std::optional<dev::StoreError> error;
        bool onMainThread = true;
        std::uint64_t frame = 0;
    };
    Outcome load(dev::StoreProductViewController& page, const std::string& id) {
        // Both the completion and this method hold the slot, because it is captured by value into
        // the completion.
        auto got = std::make_shared<std::optional<Outcome>>();
        page.loadProduct(id, [got, this](bool result, std::optional<dev::StoreError> error) {
            // Whether the completion runs on the main thread is recorded where it actually runs,
            // before the hand-off.
            Outcome outcome{result, std::move(error), dev::MainRunLoop::isMainThread(), 0};
            // The frame count is read and the slot filled inside the main run loop's call, which
            // this thread waits on.
            dev::MainRunLoop::performOnMainAndWait([&] {
                outcome.frame = runtime_->frameCount();
                *got = outcome;
            });
        });
        // This steps up to 100 frames until the slot is filled. If it never is, the expectation
        // fails and a default Outcome is returned: false, no error, on the main thread, frame 0.
        for (int i = 0; i < 100 && !*got; ++i)
            step();
        EXPECT_TRUE(got->has_value()) << "no completion for " << id;
        return got->value_or(Outcome{});
    }
};

TEST_F(StorePageTest, ALoadCompletesOnADeviceThreadAfterTheLatency) {
    start({true, true, 0.5});
    EXPECT_TRUE(dev::StoreProductViewController::available());
    auto page = std::make_shared<dev::StoreProductViewController>();
    const Outcome known = load(*page, "904418213");
    EXPECT_TRUE(known.result);
    EXPECT_FALSE(known.error);
    EXPECT_FALSE(known.onMainThread);
    // Half a second at 30 frames a second from frame 0: the thread wakes in the tick that reaches
    // it and its hand-off runs in the next one, whatever the machine's load.
    EXPECT_EQ(known.frame, 17u);
}

TEST_F(StorePageTest, AnIdOfOtherThanDigitsOrAnUnreachableStoreFails) {
    // With a latency of 0, each failing load completes within a few steps.
    start({true, true, 0});
    auto page = std::make_shared<dev::StoreProductViewController>();
    // Each id fails: the empty one, a letter inside the digits, a prefix and a leading space. Only
    // all-digit ids count.
    for (const std::string id : {"", "12a4", "id123", " 123"}) {
        const Outcome bad = load(*page, id);
        EXPECT_FALSE(bad.result) << id;
        ASSERT_TRUE(bad.error) << id;
        EXPECT_EQ(bad.error->description, "Item not available");
        EXPECT_EQ(bad.error->userInfo.at("SKStoreItemIdentifier"), id);
    }
    endRuntime();

    // The same page, made under the first runtime, is loaded again under a runtime whose store is
    // unreachable.
    start({true, false, 0});
    const Outcome unreachable = load(*page, "904418213");
    EXPECT_FALSE(unreachable.result);
    ASSERT_TRUE(unreachable.error);
    EXPECT_EQ(unreachable.error->text(),
              "Error Domain=SKErrorDomain Code=0 \"Cannot connect to iTunes Store\"");
    EXPECT_EQ(unreachable.error->userInfoText(),
              "{NSLocalizedDescription = Cannot connect to iTunes Store}");
}

TEST_F(StorePageTest, AnOlderSystemHasNoStorePage) {
    // With productPage false, the store page is reported as unavailable.
    start({false, true, 0.5});
    EXPECT_FALSE(dev::StoreProductViewController::available());
}

TEST_F(StorePageTest, ThePageShowsAKnownItemOrTheNumberAndDoneTellsTheDelegate) {
    start();
    static const std::vector<std::uint8_t> icon = pngOf(256, 0xff3080c0);
    // The item is registered under its id with a title, a description and the icon's PNG bytes.
    dev::StoreItems::current().add("700000001", "Rope Runner", "Swing across the canyon.", icon);

    auto finished = std::make_shared<Finished>();
    auto known = std::make_shared<dev::StoreProductViewController>();
    known->setDelegate(finished);
    EXPECT_TRUE(load(*known, "700000001").result);
    auto& root = dev::Window::key().rootViewController();
    root->presentViewController(known, true);
    // Twelve steps outlast the 9-frame slide at 30 frames a second.
    step(12);
    EXPECT_EQ(root->presentedViewController(), known);
    EXPECT_EQ(known->view()->frame().origin.y, 0) << "slid up over the game";
    EXPECT_EQ(known->shownTitle(), "Rope Runner");
    bool iconShown = false;
    // Each image view that holds an image sets the flag, so the last one decides it.
    for (const auto& sub : known->view()->subviews()) {
        if (auto* image = dynamic_cast<dev::ImageView*>(sub.get()); image && image->image())
            iconShown = image->image()->pixelWidth() == 256;
    }
    EXPECT_TRUE(iconShown);

    // Done is triggered by calling its first recognizer's tapped directly, with no screen tap.
    known->doneButton()->gestureRecognizers().at(0)->tapped();
    EXPECT_EQ(finished->count, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // An item the registry does not hold shows its number; without a delegate Done does nothing.
    auto other = std::make_shared<dev::StoreProductViewController>();
    // An id of digits the registry does not hold still loads successfully.
    EXPECT_TRUE(load(*other, "123456").result);
    root->presentViewController(other, false);
    EXPECT_EQ(other->shownTitle(), "Item 123456");
    other->doneButton()->gestureRecognizers().at(0)->tapped();
    // With no delegate, Done leaves the page presented.
    EXPECT_EQ(root->presentedViewController(), other);
}

TEST_F(StorePageTest, AQuittingDeviceNeverCompletes) {
    // A 60-second latency is 1800 frames, far beyond the 3 steps taken before the runtime ends.
    start({true, true, 60});
    // The flag is atomic because the completion would be called from a device thread.
    std::atomic<bool> completed = false;
    auto page = std::make_shared<dev::StoreProductViewController>();
    page->loadProduct("1", [&](bool, std::optional<dev::StoreError>) { completed = true; });
    step(3);
    endRuntime();
    EXPECT_FALSE(completed);
}

}  // namespace

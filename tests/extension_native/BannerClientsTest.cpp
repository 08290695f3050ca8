/*
 * Drives the AdMob and InMobi banner clients directly against a scenario server and checks what
 * each tells its delegate. Heard records every delegate call under a mutex, with the view it came
 * from and whether every call arrived off the test's thread. waitFor steps frames until enough
 * events have come in. Each test serves its replies through startAds, then loads banners and
 * compares the event texts, the banner's image and how often the server was asked.
 */
#include <mutex>

#include "device/ads/AdMobBanner.h"
#include "device/ads/InMobiBanner.h"
#include "device/ui/Window.h"
#include "tests/device/PngBytes.h"
#include "tests/extension_native/AdsFixture.h"

namespace {

using namespace ads_test;
using dev::ads::AdError;

// Writes down what a client tells its delegate, and whether it was told off the main thread.
struct Heard : dev::ads::AdMobBannerViewDelegate, dev::ads::InMobiBannerDelegate {
    // Guards the vectors and offMain, since delegate calls arrive from other threads.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<const void*> views;
    // Starts true, and the first call made on the thread that built the Heard clears it for good.
    bool offMain = true;
    // Taken at construction, so a Heard must be built on the test's own thread.
    std::thread::id mainThread = std::this_thread::get_id();

    void note(const void* view, const std::string& event) {
        std::lock_guard lock(mutex);
        offMain = offMain && std::this_thread::get_id() != mainThread;
        views.push_back(view);
        events.push_back(event);
    }
    // Gives "failed <code> <reason>" when there is an error and a bare "failed" when there is
    // none.
    static std::string failed(const std::optional<AdError>& e) {
        return e ? "failed " + std::to_string(e->code) + " " + e->reason : "failed";
    }
    void adViewDidReceiveAd(const std::shared_ptr<dev::ads::AdMobBannerView>& v) override {
        note(v.get(), "received");
    }
    void adViewDidFailToReceiveAdWithError(const std::shared_ptr<dev::ads::AdMobBannerView>& v,
                                           const std::optional<AdError>& e) override {
        note(v.get(), failed(e));
    }
    void adViewWillDismissScreen(const std::shared_ptr<dev::ads::AdMobBannerView>& v) override {
        note(v.get(), "will dismiss");
    }
    void adViewDidDismissScreen(const std::shared_ptr<dev::ads::AdMobBannerView>& v) override {
        note(v.get(), "did dismiss");
    }
    void bannerDidReceiveAd(const std::shared_ptr<dev::ads::InMobiBannerView>& v) override {
        note(v.get(), "received");
    }
    void bannerDidFailRequestWithError(const std::shared_ptr<dev::ads::InMobiBannerView>& v,
                                       const std::optional<AdError>& e) override {
        note(v.get(), failed(e));
    }
    void bannerWillDismissScreen(const std::shared_ptr<dev::ads::InMobiBannerView>& v) override {
        note(v.get(), "will dismiss");
    }
    void bannerDidDismissScreen(const std::shared_ptr<dev::ads::InMobiBannerView>& v) override {
        note(v.get(), "did dismiss");
    }
    std::vector<std::string> all() {
        std::lock_guard lock(mutex);
        return events;
    }
};

class BannerClientsTest : public AdsTest {
  protected:
    // Steps until the delegate has heard `count` events.
    std::vector<std::string> waitFor(Heard& heard, std::size_t count) {
        // Stops after at most 2000 frames. If too few events came, the caller's at() throws and
        // the test reports it.
        for (int i = 0; i < 2000 && heard.all().size() < count; ++i)
            step();
        return heard.all();
    }
};

TEST_F(BannerClientsTest, AnAdMobRequestReportsItsBannerOrTheNetworksError) {
    // A banner cut short, and one wider than any surface can be.
    writePicture(scenarioDir / "whole.png", 320, 50);
    std::filesystem::copy_file(scenarioDir / "whole.png", scenarioDir / "cut.png");
    // Keeping nine tenths of the bytes cuts the PNG short.
    std::filesystem::resize_file(scenarioDir / "cut.png",
                                 std::filesystem::file_size(scenarioDir / "whole.png") * 9 / 10);
    const auto wide = device_test::encodedNoise("png", 40000, 1);
    std::ofstream(scenarioDir / "wide.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(wide.data()),
               static_cast<std::streamsize>(wide.size()));
    // The six admob-banner replies are used in order, one per request: a banner, a no-fill with
    // code 9, a 500 status, text that is no picture, a truncated PNG and the wide PNG.
    startAds(kQuietServer +
             "[reply admob-banner]\nfill = banners\n"
             "[reply admob-banner]\nno-fill = 9 No ad to show\n"
             "[reply admob-banner]\nstatus = 500\n"
             "[reply admob-banner]\nraw = not a picture\n"
             "[reply admob-banner]\nraw-file = cut.png\n"
             "[reply admob-banner]\nraw-file = wide.png\n");
    auto heard = std::make_shared<Heard>();
    auto banner = std::make_shared<dev::ads::AdMobBannerView>(dev::ads::AdMobAdSize::Banner);
    EXPECT_EQ(banner->frame(), dev::makeRect(0, 0, 320, 50));
    banner->setDelegate(heard);

    // No unit id: refused without a request.
    banner->loadRequest(dev::ads::AdMobRequest::request());
    // With no unit id the request fails with code 0, and the server is never asked.
    ASSERT_EQ(waitFor(*heard, 1).back(), "failed 0 Request Error: No ad unit id.");
    EXPECT_EQ(server->asked("admob-banner"), 0u);

    banner->setAdUnitID("ca-app-pub-1/2");
    const char* expected[] = {
        "received",
        "failed 9 No ad to show",
        "failed 3 Request Error: status 500.",
        "failed 3 Request Error: the reply is neither a picture nor an error.",
        "failed 3 Request Error: the reply is neither a picture nor an error.",
        "failed 3 Request Error: the reply is neither a picture nor an error."};
    // Event i + 1 answers request i. After every failure the banner still holds the 320-wide image
    // from the first success.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        banner->loadRequest(dev::ads::AdMobRequest::request());
        EXPECT_EQ(waitFor(*heard, i + 2).at(i + 1), expected[i]);
        ASSERT_TRUE(banner->image());
        EXPECT_EQ(banner->image()->pixelWidth(), 320);
    }
    // Every event came off the test's thread, and every one came from this banner.
    EXPECT_TRUE(heard->offMain);
    for (const void* view : heard->views)
        EXPECT_EQ(view, banner.get());
}

// Uses the pad profile with the banner's own refresh turned off through a negative interval. A
// load before InMobi::initialize fails with code 0 without reaching the server. After
// initialisation the same banner receives a 728-wide image.
TEST_F(BannerClientsTest, AnInMobiBannerLoadsOnlyOnceTheClientIsInitialised) {
    startAds(kQuietServer + "[reply inmobi-banner]\nfill = banners\n", "pad");
    auto heard = std::make_shared<Heard>();
    auto banner = std::make_shared<dev::ads::InMobiBannerView>(
        dev::makeRect(0, 0, 728, 90), "app-1", dev::ads::kInMobiAdSize728x90);
    banner->setRefreshInterval(-1);
    banner->setDelegate(heard);
    banner->loadBanner();
    EXPECT_EQ(waitFor(*heard, 1).back(), "failed 0 Invalid request: the client is not initialized");

    dev::ads::InMobi::initialize("app-1");
    banner->loadBanner();
    EXPECT_EQ(waitFor(*heard, 2).back(), "received");
    ASSERT_TRUE(banner->image());
    EXPECT_EQ(banner->image()->pixelWidth(), 728);
    // Its own refresh is off: nothing more is asked however long it waits.
    stepSeconds(120);
    // Exactly one request reached the server: the one made after initialisation.
    EXPECT_EQ(server->asked("inmobi-banner"), 1u);
    EXPECT_TRUE(heard->offMain);
}

// The first maker host is port 1 on the local machine, where nothing answers, so the load fails
// with code 4. With the default refresh interval the banner starts a second request by itself
// within 61 seconds.
TEST_F(BannerClientsTest, AnInMobiBannerWithItsOwnRefreshReloadsItselfAndAServerDownIsCode4) {
    startAds(kQuietServer + "[reply inmobi-banner]\nfill = banners\n", "phone",
             [](dev::DeviceProfile& p) { p.makerHosts[0] = "127.0.0.1:1"; });
    auto heard = std::make_shared<Heard>();
    dev::ads::InMobi::initialize("app-1");
    auto banner = std::make_shared<dev::ads::InMobiBannerView>(
        dev::makeRect(0, 0, 320, 50), "app-1", dev::ads::kInMobiAdSize320x50);
    banner->setDelegate(heard);
    EXPECT_EQ(banner->refreshInterval(), dev::ads::InMobiBannerView::kDefaultRefreshInterval);
    banner->loadBanner();
    EXPECT_EQ(waitFor(*heard, 1).back().rfind("failed 4 Network unreachable", 0), 0u);
    stepSeconds(61);
    EXPECT_EQ(waitFor(*heard, 2).size(), 2u);
    EXPECT_EQ(banner->requestsStarted(), 2);
}

// A tap opens the ad page only after a banner has arrived. The page then covers the banner's spot.
// Its close button sends "will dismiss" at once and "did dismiss" no sooner than the transition
// time, and the page view then leaves the screen.
TEST_F(BannerClientsTest, ATapOnTheBannerOpensTheAdPageAndClosingItSendsBothDismissEvents) {
    startAds(kQuietServer + "[reply admob-banner]\nfill = banners\n");
    auto heard = std::make_shared<Heard>();
    auto banner = std::make_shared<dev::ads::AdMobBannerView>(dev::ads::AdMobAdSize::Banner);
    banner->setAdUnitID("unit");
    banner->setDelegate(heard);
    banner->setRootViewController(dev::Window::key().rootViewController());
    root()->addSubview(banner);

    // Before a banner has arrived the view has nothing to open.
    tap({100, 20});
    stepSeconds(1);
    EXPECT_FALSE(banner->adPage().showing());

    banner->loadRequest(dev::ads::AdMobRequest::request());
    ASSERT_EQ(waitFor(*heard, 1).back(), "received");
    tap({100, 20});
    stepSeconds(1);
    ASSERT_TRUE(banner->adPage().showing());
    const auto page = banner->adPage().page();
    // The page is over everything: a tap where the banner lies reaches the page.
    EXPECT_TRUE(dev::Screen::current().hitTest({100, 20})->isDescendantOf(*page->view()));

    const dev::Rect close = page->closeButton()->frame();
    tap({close.midX(), close.midY()});
    step();
    EXPECT_FALSE(banner->adPage().showing());
    EXPECT_EQ(waitFor(*heard, 2), (std::vector<std::string>{"received", "will dismiss"}));
    const double closed = seconds();
    EXPECT_EQ(waitFor(*heard, 3).back(), "did dismiss");
    // seconds() moves in whole frames, so the bound leaves 0.05 s of slack.
    EXPECT_GE(seconds() - closed, dev::ViewController::kTransitionSeconds - 0.05);
    stepSeconds(1);
    EXPECT_EQ(page->view()->superview(), nullptr);
    EXPECT_TRUE(heard->offMain);
}

}  // namespace

/*
 * Checks how the ad manager places, refreshes and hides AdMob and InMobi banners. startNetwork
 * serves a quiet server plus the test's banner replies, waits for the manager's getAd fetch to log
 * its end, and then writes the network type and unit id into the native state, so each test
 * chooses its own network. Tests then call manager methods such as ShowAdwhirl and SetAdwhirlPos
 * and step frames until a log line appears. They compare container frames, view order, refresh
 * delays and status events. Table tests call endCase between cases, so each case starts on a fresh
 * device with an empty data folder and a new log.
 */
#include <functional>

#include "device/ads/AdMobBanner.h"
#include "device/ads/InMobiBanner.h"
#include "device/app/NotificationCenter.h"
#include "device/ui/ImageView.h"
#include "runtime/events/StatusEvent.h"
#include "tests/extension_native/AdsFixture.h"

namespace {

using namespace ads_test;
using namespace ext::native;

class BannerMediationTest : public AdsTest {
  protected:
    // Starts with a server that leaves the network to the test, then sets it.
    void startNetwork(int type, const std::string& banners, const std::string& profile = "phone") {
        startAds(kQuietServer + banners, profile);
        // The pad's screen size is written by hand as 1024 x 768 so that placements on it have
        // known numbers.
        if (profile == "pad") {
            native().screen.DeviceWidth = 1024;
            native().screen.DeviceHeight = 768;
        }
        // The type and unit id are set only after the getAd fetch has logged its end.
        ASSERT_TRUE(stepUntil("[getAd] END"));
        native().banner.adType = type;
        native().banner.adNetworkId.set("unit");
    }
    // Level of each status event the context sends, in order, from the moment listen is called.
    std::vector<std::string> statusLevels;
    void listen() {
        context->addEventListener(
            rt::StatusEvent::STATUS, rt::Listener([this](rt::Event& e) {
                statusLevels.push_back(static_cast<rt::StatusEvent&>(e).level());
            }));
    }
};

// The first ShowAdwhirl builds its container at 0,0 at the back of the root view. A second one
// before the banner arrives builds a new container placed by the anchor at 79,270 and takes the
// first off the screen. The first banner's late event is then not the stored view: it logs that
// and raises the refresh id.
TEST_F(BannerMediationTest, TheFirstBuildIsAtTheOriginAndLaterPlacesFollowTheAnchor) {
    startNetwork(AD_ADMOB, "[reply admob-banner]\nfill = banners\n");
    manager().ShowAdwhirl();
    // Only the manager holds the first container and banner.
    const std::weak_ptr<dev::View> first = manager().admobContainer();
    const std::weak_ptr<dev::View> firstBanner = manager().admobBanner();
    ASSERT_NE(first.lock(), nullptr);
    EXPECT_EQ(first.lock()->frame(), dev::makeRect(0, 0, 320, 50));
    EXPECT_TRUE(logged("Type:3, unit"));
    EXPECT_EQ(root()->subviews().front(), first.lock());

    // A second show before the first banner arrives builds again, now placed by the anchor;
    // the first banner's event is then not the stored banner's, and only restarts the timer.
    manager().ShowAdwhirl();
    const auto second = manager().admobContainer();
    EXPECT_NE(second, first.lock());
    EXPECT_NE(manager().admobBanner(), firstBanner.lock());
    EXPECT_EQ(second->frame(), dev::makeRect(79, 270, 320, 50));
    EXPECT_FALSE(first.lock() && first.lock()->superview());
    // The late event must raise this refresh generation above the value it had before the event.
    const int generation = native().banner.adMobRefreshId;
    ASSERT_TRUE(stepUntilLine("adsView  is not banerView!"));
    step();
    EXPECT_GT(native().banner.adMobRefreshId, generation);
    ASSERT_TRUE(stepUntilLine("Admob ReceiveAd()"));
    // The replaced banner is let go of once its request has ended.
    EXPECT_EQ(firstBanner.lock(), nullptr);
    EXPECT_EQ(manager().admobBanner()->superview(), second);
    EXPECT_TRUE(inFront(second));
    EXPECT_FALSE(second->hidden());

    // A received 320 x 50 banner at anchor 2 on a screen 568 points wide.
    native().screen.DeviceWidth = 568;
    native().banner.adPosition = 2;
    manager().ShowAdwhirl();
    EXPECT_EQ(second->frame(), dev::makeRect(247, 0, 320, 50));
    // Anchors outside the six leave the place as it is.
    manager().SetAdwhirlPos(6);
    EXPECT_EQ(second->frame().origin, (dev::Point{247, 0}));
}

// Gives the delay from the failure log to the refresh call for each network, error code and
// configured period. The table expects AdMob codes 9 and 10 and InMobi codes 2 and 4 to wait 30 s,
// or the period when that is shorter. Code 3 waits the full period.
TEST_F(BannerMediationTest, ErrorCodesPickTheRetryDelay) {
    struct Case {
        int type;
        int code;
        int refresh;
        double delay;
    };
    const Case cases[] = {
        {AD_ADMOB, 9, 90, 30},  {AD_ADMOB, 3, 90, 90},  {AD_ADMOB, 9, 15, 15},
        {AD_ADMOB, 3, 15, 15},  {AD_ADMOB, 10, 90, 30}, {AD_INMOBI, 2, 90, 30},
        {AD_INMOBI, 3, 90, 90}, {AD_INMOBI, 4, 45, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " code " + std::to_string(c.code) + " refresh " +
                     std::to_string(c.refresh));
        const std::string route = c.type == AD_ADMOB ? "admob-banner" : "inmobi-banner";
        startNetwork(c.type,
                     "[reply " + route + "]\nno-fill = " + std::to_string(c.code) + " No ad\n");
        native().banner.adRefreshSeconds = c.refresh;
        manager().ShowAdwhirl();
        ASSERT_TRUE(stepUntilLine("error code: " + std::to_string(c.code)));
        EXPECT_TRUE(logged("Failed to receive ad with error: No ad"));
        const double failed = seconds();
        const std::string refresh = c.type == AD_ADMOB ? "refAdmob()" : "refInmobi()";
        ASSERT_TRUE(stepUntilLine(refresh));
        EXPECT_NEAR(seconds() - failed, c.delay, 0.1);
        // Tears down the device and empties the data folder so the next case starts afresh.
        endCase();
    }
}

// A received event without its view, and a failure without an error, only set the next
// refresh: the short delay for the first, the configured period for the second.
TEST_F(BannerMediationTest, AnEventWithoutViewOrErrorOnlySetsTheNextRefresh) {
    struct Case {
        const char* name;
        int type;
        std::function<void(ExtensionAdwhirl&)> event;
        std::vector<std::string> lines;
        double delay;
    };
    const Case cases[] = {
        {"AdMob received, no view",
         AD_ADMOB,
         [](ExtensionAdwhirl& m) { m.adViewDidReceiveAd(nullptr); },
         {"adsView = nil!"},
         30},
        {"InMobi received, no view",
         AD_INMOBI,
         [](ExtensionAdwhirl& m) { m.bannerDidReceiveAd(nullptr); },
         {"adsView = nil!"},
         30},
        {"AdMob failed, no error",
         AD_ADMOB,
         [](ExtensionAdwhirl& m) { m.adViewDidFailToReceiveAdWithError(std::nullopt); },
         {"Failed to receive ad with error: unkown Reasons!", "Admob ReceiveAdError()"},
         90},
        {"InMobi failed, no error",
         AD_INMOBI,
         [](ExtensionAdwhirl& m) { m.bannerDidFailRequestWithError(std::nullopt); },
         {"Failed to receive ad with error: unkown Reasons!", "inmo ReceiveAdError()"},
         90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool admob = c.type == AD_ADMOB;
        const std::string receivedLine = admob ? "Admob ReceiveAd()" : "inmo ReceiveAd()";
        startNetwork(c.type, admob ? "[reply admob-banner]\nfill = banners\n"
                                   : "[reply inmobi-banner]\nfill = banners\n");
        native().banner.adRefreshSeconds = 90;
        manager().ShowAdwhirl();
        ASSERT_TRUE(stepUntilLine(receivedLine));
        const double at = seconds();
        // The event is fed to the manager by hand after the real banner has arrived, and the delay
        // is measured from this point. The event must log no error code and no second received
        // line.
        c.event(manager());
        step();
        for (const auto& line : c.lines)
            EXPECT_TRUE(logged(line)) << line;
        EXPECT_EQ(linesStartingWith("error code:"), 0u);
        EXPECT_EQ(linesStartingWith(receivedLine), 1u);
        ASSERT_TRUE(stepUntilLine(admob ? "refAdmob()" : "refInmobi()"));
        EXPECT_NEAR(seconds() - at, c.delay, 0.1);
        endCase();
    }
}

// A received 320 x 50 banner on the 480 x 320 phone at each of the six anchors.
TEST_F(BannerMediationTest, EveryAnchorPlacesTheBanner) {
    startNetwork(AD_ADMOB, "[reply admob-banner]\nfill = banners\n");
    manager().ShowAdwhirl();
    ASSERT_TRUE(stepUntilLine("Admob ReceiveAd()"));
    // The phone is 480 x 320 and the banner 320 x 50. y = 270 is 320 - 50. Right x = 159 is 480 -
    // 320 - 1, and middle x = 79 is (480 - 320) / 2 - 1.
    const dev::Point origins[] = {{0, 0}, {79, 0}, {159, 0}, {0, 270}, {79, 270}, {159, 270}};
    for (int anchor = 0; anchor < 6; ++anchor) {
        SCOPED_TRACE(anchor);
        manager().SetAdwhirlPos(anchor);
        EXPECT_EQ(manager().admobContainer()->frame(), (dev::Rect{origins[anchor], {320, 50}}));
    }
}

// Runs once at alpha 1 and once at 0.9 on the pad. The container takes the alpha and is opaque
// only at exactly 1. It sits at 147,678, which is (1024 - 728) / 2 - 1 and 768 - 90. The manager
// sets the InMobi banner's own refresh to -1.
TEST_F(BannerMediationTest, AlphaOneMakesTheBannerOpaque) {
    for (const float alpha : {1.0f, 0.9f}) {
        SCOPED_TRACE(alpha);
        startNetwork(AD_INMOBI, "[reply inmobi-banner]\nfill = banners\n", "pad");
        native().banner.adAlpha = alpha;
        manager().ShowAdwhirl();
        ASSERT_TRUE(stepUntilLine("inmo ReceiveAd()"));
        const auto container = manager().inmobiContainer();
        EXPECT_EQ(container->frame(), dev::makeRect(147, 678, 728, 90));
        EXPECT_FLOAT_EQ(static_cast<float>(container->alpha()), alpha);
        EXPECT_EQ(container->opaque(), alpha == 1.0f);
        EXPECT_EQ(manager().inmobiBanner()->refreshInterval(), -1);
        EXPECT_TRUE(logged("show INMO"));
        endCase();
    }
}

// With ads not to be shown, a received banner still goes into its container, but the container
// stays at the back behind the later view. The ReceiveAd status event still goes out once, and the
// next request comes after the configured 15 s. The second reception still leaves the container at
// the back.
TEST_F(BannerMediationTest, WithAdsNotToBeShownAReceivedBannerStaysBackButIsReportedAndRefreshed) {
    startNetwork(AD_ADMOB, "[reply admob-banner]\nfill = banners\n");
    listen();
    native().banner.appEnableAdShow = false;
    native().banner.adRefreshSeconds = 15;
    manager().ShowAdwhirl();
    const auto container = manager().admobContainer();
    // Something else on the root view, above the new container at the back.
    root()->addSubview(std::make_shared<dev::View>(dev::makeRect(0, 0, 10, 10)));
    ASSERT_TRUE(stepUntilLine("show Admob"));
    step();
    EXPECT_EQ(root()->subviews().front(), container);
    EXPECT_FALSE(inFront(container));
    EXPECT_EQ(manager().admobBanner()->superview(), container);
    EXPECT_EQ(std::count(statusLevels.begin(), statusLevels.end(), "ReceiveAd"), 1);
    const double received = seconds();
    ASSERT_TRUE(stepUntilLine("refresh admob request!"));
    EXPECT_NEAR(seconds() - received, 15, 0.1);
    ASSERT_TRUE(stepUntil("Admob ReceiveAd()", 2));
    EXPECT_FALSE(inFront(container));
}

// Two foreground posts 5 s apart each schedule a refresh of both networks under a new id. The
// calls carrying the older id only log a warning. The later calls run once each and find no view,
// since no network is set.
TEST_F(BannerMediationTest, TwoForegroundEntriesWithin20SecondsLeaveOnlyTheLaterRefresh) {
    startNetwork(AD_NONE, "");
    auto& center = dev::NotificationCenter::defaultCenter();
    center.post(dev::kWillEnterForeground);
    stepSeconds(5);
    center.post(dev::kWillEnterForeground);
    stepSeconds(30);
    EXPECT_TRUE(logged("refAdmob() warning: your id:1 is older than current id:2"));
    EXPECT_TRUE(logged("refInmobi() warning: your id:1 is older than current id:2"));
    EXPECT_EQ(linesStartingWith("refAdmob() : admobView = nil, miss this called."), 1u);
    EXPECT_EQ(linesStartingWith("refInmobi() : inmobiView = nil, miss this called."), 1u);
}

// disposeNativeCode removes the container and resets the type to AD_NONE. A later showAds then
// builds nothing: no new view on the root, and still only the one Type:3 line.
TEST_F(BannerMediationTest, AfterDisposeAnActiveShowAdsShowsNothing) {
    startNetwork(AD_ADMOB, "[reply admob-banner]\nfill = banners\n");
    call("showAds");
    ASSERT_NE(manager().admobContainer(), nullptr);
    ASSERT_TRUE(stepUntilLine("show Admob"));
    call("disposeNativeCode");
    EXPECT_EQ(manager().admobContainer(), nullptr);
    EXPECT_EQ(native().banner.adType, AD_NONE);
    const std::size_t views = root()->subviews().size();
    call("showAds");
    stepSeconds(2);
    EXPECT_EQ(manager().admobContainer(), nullptr);
    EXPECT_EQ(root()->subviews().size(), views);
    EXPECT_EQ(linesStartingWith("Type:3"), 1u);
}

// Closing the ad page opened from the banner logs both dismiss callbacks and leaves the container
// hidden at the back of the root view.
TEST_F(BannerMediationTest, ClosingTheAdPageHidesTheBanners) {
    startNetwork(AD_ADMOB, "[reply admob-banner]\nfill = banners\n");
    manager().ShowAdwhirl();
    ASSERT_TRUE(stepUntilLine("show Admob"));
    const auto container = manager().admobContainer();
    const dev::Rect at = container->frame();
    tap({at.midX(), at.midY()});
    stepSeconds(1);
    const auto page = manager().admobBanner()->adPage().page();
    ASSERT_NE(page, nullptr);
    const dev::Rect close = page->closeButton()->frame();
    tap({close.midX(), close.midY()});
    ASSERT_TRUE(stepUntilLine("adViewDidDismissScreen"));
    EXPECT_TRUE(logged("adViewWillDismissScreen"));
    EXPECT_TRUE(container->hidden());
    EXPECT_EQ(root()->subviews().front(), container);
}

}  // namespace

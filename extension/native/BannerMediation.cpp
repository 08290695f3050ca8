// The banners of the two ad networks: building, placing, refreshing, and their events.
#include "extension/native/BannerMediation.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "device/ads/AdMobBanner.h"
#include "device/ads/InMobiBanner.h"
#include "device/core/Device.h"
#include "device/core/DeviceLog.h"
#include "device/system/Random.h"
#include "device/threads/MainRunLoop.h"
#include "device/ui/ImageView.h"
#include "device/ui/Screen.h"
#include "device/ui/ViewController.h"
#include "device/ui/Window.h"
#include "extension/native/BannerPlacement.h"
#include "extension/native/ExtensionAdwhirl.h"
#include "extension/native/StatusEvents.h"

namespace ext::native {

namespace {

// Banners and house ads are placed in the key window's root view controller's view, so that
// controller must exist before any banner is shown.
std::shared_ptr<dev::View> rootView() {
    return dev::Window::key().rootViewController()->view();
}

// Opacity follows the configured alpha: only an alpha of exactly 1.0 marks the view opaque, and
// any other value, such as 0.8, leaves it non-opaque so content behind it blends through.
void placeWithAlpha(const NativeState& state, dev::View& view, dev::Point origin) {
    const float alpha = state.banner.adAlpha;
    view.setFrame(dev::Rect{origin, view.frame().size});
    view.setAlpha(alpha);
    view.setOpaque(alpha == 1.0f);
}

// Detaches the view from its parent before dropping the reference; an empty pointer is simply left
// empty.
template <class V>
void removeView(std::shared_ptr<V>& view) {
    if (view)
        view->removeFromSuperview();
    view.reset();
}

// Caps a retry delay at 30 seconds: a refresh of 45 gives 30, while 20 stays 20.
int shortDelay(int seconds) {
    return std::min(seconds, 30);
}

std::string errorReason(const std::optional<dev::ads::AdError>& error) {
    return error ? error->reason : "unkown Reasons!";
}

// What tells the two ad networks apart where their banners are handled alike.
struct Network {
    // Network type constant, compared against AD_INMOBI and AD_ADMOB.
    int type;
    // The refresh generation of the network.
    std::atomic<int> NativeState::Banner::*generation;
    const char* errorLine;
    // Error codes after which the next request comes soon (at most 30 s): no fill, a network
    // error, a timeout, as each network numbers them.
    std::array<int, 3> soonCodes;
};

constexpr Network ADMOB{
    AD_ADMOB, &NativeState::Banner::adMobRefreshId, "Admob ReceiveAdError()", {1, 9, 10}};
constexpr Network INMOBI{
    AD_INMOBI, &NativeState::Banner::inMobiRefreshId, "inmo ReceiveAdError()", {1, 2, 4}};

// Any type other than AD_INMOBI, AD_NONE included, maps to the AdMob entry.
const Network& networkOf(int type) {
    return type == AD_INMOBI ? INMOBI : ADMOB;
}

}  // namespace

// Hears both clients on their threads and hands each event to the main thread without waiting,
// where the manager of the moment (if any) takes it.
class BannerMediation::Events : public dev::ads::AdMobBannerViewDelegate,
                                public dev::ads::InMobiBannerDelegate {
  public:
    // Each callback copies only what the handler needs (the view or the error) into the posted
    // task, because the task runs later on the main thread.
    void adViewDidReceiveAd(const std::shared_ptr<dev::ads::AdMobBannerView>& view) override {
        post([view](ExtensionAdwhirl& m) { m.adViewDidReceiveAd(view); });
    }
    void adViewDidFailToReceiveAdWithError(const std::shared_ptr<dev::ads::AdMobBannerView>&,
                                           const std::optional<dev::ads::AdError>& error) override {
        post([error](ExtensionAdwhirl& m) { m.adViewDidFailToReceiveAdWithError(error); });
    }
    void adViewWillDismissScreen(const std::shared_ptr<dev::ads::AdMobBannerView>&) override {
        post([](ExtensionAdwhirl& m) { m.adScreenDismissed(AD_ADMOB, "adViewWillDismissScreen"); });
    }
    void adViewDidDismissScreen(const std::shared_ptr<dev::ads::AdMobBannerView>&) override {
        post([](ExtensionAdwhirl& m) { m.adScreenDismissed(AD_ADMOB, "adViewDidDismissScreen"); });
    }
    void bannerDidReceiveAd(const std::shared_ptr<dev::ads::InMobiBannerView>& view) override {
        post([view](ExtensionAdwhirl& m) { m.bannerDidReceiveAd(view); });
    }
    void bannerDidFailRequestWithError(const std::shared_ptr<dev::ads::InMobiBannerView>&,
                                       const std::optional<dev::ads::AdError>& error) override {
        post([error](ExtensionAdwhirl& m) { m.bannerDidFailRequestWithError(error); });
    }
    void bannerWillDismissScreen(const std::shared_ptr<dev::ads::InMobiBannerView>&) override {
        post(
            [](ExtensionAdwhirl& m) { m.adScreenDismissed(AD_INMOBI, "bannerWillDismissScreen"); });
    }
    void bannerDidDismissScreen(const std::shared_ptr<dev::ads::InMobiBannerView>&) override {
        post([](ExtensionAdwhirl& m) { m.adScreenDismissed(AD_INMOBI, "bannerDidDismissScreen"); });
    }

    // weak_from_this yields an empty pointer unless the NativeState is owned by a shared_ptr, and
    // in that case every posted event is dropped.
    explicit Events(NativeState& state) : state_(state.weak_from_this()) {}

  private:
    // The manager's views and fields belong to the main thread, so the whole event is handled
    // there.
    template <class F>
    void post(F handle) {
        // The task holds only a weak reference: if the state is gone by the time the main thread
        // runs it, or no manager is attached to it, the event is silently dropped.
        dev::MainRunLoop::performOnMain([state = state_, handle = std::move(handle)] {
            if (auto held = state.lock()) {
                if (auto* manager = ExtensionAdwhirl::of(*held))
                    handle(*manager);
            }
        });
    }
    std::weak_ptr<NativeState> state_;
};

// Either reuses a banner that already arrived, bringing it forward, or builds a fresh container
// and banner view for the configured network and starts a request. Nothing happens while requests
// are disabled or the type is neither network.
void BannerMediation::ShowAdwhirl() {
    NativeState& state = state_;
    const int type = state.banner.adType;
    if (!state.banner.enableAdRequest || (type != AD_INMOBI && type != AD_ADMOB))
        return;
    // Without the device's screen there is nowhere to put a banner.
    if (!dev::Screen::installed())
        return;
    auto root = rootView();
    const std::string id = state.banner.adNetworkId.get();
    // One delegate object serves both networks and every banner built afterwards.
    if (!bannerEvents_)
        bannerEvents_ = std::make_shared<Events>(state_);
    // The flag is set before the SDK call, so InMobi is initialized at most once per state, and
    // only when an id is known.
    if (type == AD_INMOBI && !id.empty() && !state.banner.inMobiInitialized) {
        state.banner.inMobiInitialized = true;
        dev::ads::InMobi::initialize(id);
    }
    const dev::ads::AdMobRequest request = dev::ads::AdMobRequest::request();
    manager_.makeViewController();

    // A reference to the member itself, so assigning to container below replaces admobView or
    // inmobiView.
    std::shared_ptr<dev::View>& container = type == AD_INMOBI ? inmobiView : admobView;
    const std::shared_ptr<dev::View> banner =
        type == AD_INMOBI ? std::shared_ptr<dev::View>(inmobibanner) : banerView;
    // The container takes the banner's current size, and that size is recorded as the banner width
    // and height that SetAdwhirlPos anchors with.
    if (container && banner) {
        container->setFrame(dev::Rect{container->frame().origin, banner->frame().size});
        state.banner.adBannerWidth = static_cast<int>(banner->frame().size.width);
        state.banner.adBannerHeight = static_cast<int>(banner->frame().size.height);
    }
    SetAdwhirlPos(state.banner.adPosition);
    // A banner already received is reused: the house ad gives way, and the container is shown only
    // if the app allows ads to show.
    if (container && state.banner.adReceived) {
        manager_.hideHouseAd();
        if (state.banner.appEnableAdShow) {
            container->setHidden(false);
            root->bringSubviewToFront(container);
        }
        return;
    }
    // With no network id there is nothing to request, so no new container or banner is built.
    if (id.empty())
        return;

    // A new build. An earlier container of a build whose banner never arrived is empty; it is
    // taken away rather than left at the back of the root view.
    if (container)
        container->removeFromSuperview();
    // The container clips to its bounds, so a banner larger than bannerSize() is cut rather than
    // spilling over the game view.
    const dev::Size size = bannerSize();
    container = std::make_shared<dev::View>(dev::Rect{{0, 0}, size});
    container->setBackgroundColor(dev::Color::clear());
    container->setClipsToBounds(true);
    container->setAutoresizingMask(dev::Autoresizing::FlexibleLeftMargin |
                                   dev::Autoresizing::FlexibleRightMargin);
    dev::log("Type:" + std::to_string(type) + ", " + id);
    if (type == AD_INMOBI) {
        auto made = std::make_shared<dev::ads::InMobiBannerView>(
            dev::Rect{{0, 0}, size}, id,
            runningOnPad() ? dev::ads::kInMobiAdSize728x90 : dev::ads::kInMobiAdSize320x50);
        made->setRefreshInterval(-1);
        made->setDelegate(bannerEvents_);
        dev::log("adRefreshSeconds:" + std::to_string(state.banner.adRefreshSeconds.load()));
        inmobibanner = made;
    } else {
        auto made = std::make_shared<dev::ads::AdMobBannerView>(
            runningOnPad() ? dev::ads::AdMobAdSize::Leaderboard : dev::ads::AdMobAdSize::Banner);
        made->setAdUnitID(id);
        made->setDelegate(bannerEvents_);
        made->setRootViewController(dev::Window::key().rootViewController());
        banerView = made;
    }
    // Placed again now that the new container exists; with no banner size recorded yet,
    // SetAdwhirlPos puts it at the origin.
    SetAdwhirlPos(state.banner.adPosition);
    // Added behind the other subviews; takeReceivedBanner brings it forward once a banner actually
    // arrives.
    root->addSubview(container);
    root->sendSubviewToBack(container);
    if (type == AD_INMOBI)
        inmobibanner->loadBanner();
    else
        banerView->loadRequest(request);
}

// The house ad is always hidden, even with no network; the banner containers are then sent to the
// back and hidden, but not released.
void BannerMediation::HideAdwhirl() {
    manager_.hideHouseAd();
    if (state_.banner.adType == AD_NONE)
        return;
    for (const auto& container : {admobView, inmobiView}) {
        if (!container)
            continue;
        if (auto parent = container->superview())
            parent->sendSubviewToBack(container);
        container->setHidden(true);
    }
}

void BannerMediation::RemoveAdwhirl() {}

// Places the house ad at the anchor for a banner-sized box; when anchorOrigin gives no point, the
// view stays where it is.
void BannerMediation::SetHouseAdPos(int anchor) {
    const auto& view = manager_.houseAdView();
    if (!view)
        return;
    const dev::Size size = bannerSize();
    if (const auto origin = anchorOrigin(state_, anchor, int(size.width), int(size.height)))
        placeWithAlpha(state_, *view, *origin);
}

// Places the house ad first, then the active network's container. With no recorded banner size
// (width or height 0) the container goes to the origin instead of being anchored.
void BannerMediation::SetAdwhirlPos(int anchor) {
    SetHouseAdPos(anchor);
    NativeState& state = state_;
    std::shared_ptr<dev::View> container;
    if (state.banner.adType == AD_INMOBI)
        container = inmobiView;
    else if (state.banner.adType == AD_ADMOB)
        container = admobView;
    else
        return;
    const int w = state.banner.adBannerWidth;
    const int h = state.banner.adBannerHeight;
    dev::Point origin{0, 0};
    if (w != 0 && h != 0) {
        const auto anchored = anchorOrigin(state_, anchor, w, h);
        // No anchored origin leaves the container where it is.
        if (!anchored)
            return;
        origin = *anchored;
    }
    if (container)
        placeWithAlpha(state_, *container, origin);
}

void BannerMediation::startAdMobRefreshTimer(double seconds) {
    startRefreshTimer(AD_ADMOB, seconds);
}

void BannerMediation::startInMobiRefreshTimer(double seconds) {
    startRefreshTimer(AD_INMOBI, seconds);
}

// Each start invalidates earlier timers of the same network. For example, starting twice yields
// generations 3 and 4; when the first timer fires, refreshAdmob or refreshInmobi sees 3 differ
// from 4 and returns without a request.
void BannerMediation::startRefreshTimer(int type, double seconds) {
    // The atomic pre-increment returns the new value, which the delayed task captures.
    const int generation = ++(state_.banner.*networkOf(type).generation);
    dev::MainRunLoop::performAfterDelay(
        seconds,
        ExtensionAdwhirl::whenManager(state_, [type, generation](ExtensionAdwhirl& manager) {
            if (type == AD_INMOBI)
                manager.refreshInmobi(generation);
            else
                manager.refreshAdmob(generation);
        }));
}

// A null generation skips the stale-timer check, so direct calls always proceed; timer calls
// proceed only while they are the newest.
void BannerMediation::refreshAdmob(std::optional<int> generation) {
    NativeState& state = state_;
    if (!state.banner.enableAdRequest) {
        dev::log("refAdmob() error:enableAdRequest = 0");
        return;
    }
    if (generation && *generation != state.banner.adMobRefreshId) {
        dev::log("refAdmob() warning: your id:" + std::to_string(*generation) +
                 " is older than current id:" + std::to_string(state.banner.adMobRefreshId.load()));
        return;
    }
    if (!admobView) {
        dev::log("refAdmob() : admobView = nil, miss this called.");
        return;
    }
    dev::log("refAdmob()");
    const dev::ads::AdMobRequest request = dev::ads::AdMobRequest::request();
    SetAdwhirlPos(state.banner.adPosition);
    if (!banerView)
        return;
    // Before each new request, an idle house ad may fill the slot while the banner reloads.
    showIdleHouseAd();
    dev::log("refresh admob request!");
    banerView->loadRequest(request);
}

void BannerMediation::refreshInmobi(std::optional<int> generation) {
    NativeState& state = state_;
    if (!state.banner.enableAdRequest) {
        dev::log("refInmobi() error:enableAdRequest = 0");
        return;
    }
    if (generation && *generation != state.banner.inMobiRefreshId) {
        dev::log(
            "refInmobi() warning: your id:" + std::to_string(*generation) +
            " is older than current id:" + std::to_string(state.banner.inMobiRefreshId.load()));
        return;
    }
    if (!inmobiView) {
        dev::log("refInmobi() : inmobiView = nil, miss this called.");
        return;
    }
    dev::log("refInmobi()");
    SetAdwhirlPos(state.banner.adPosition);
    // Unlike refreshAdmob, the idle house ad is offered here before checking that the banner view
    // exists.
    showIdleHouseAd();
    if (!inmobibanner)
        return;
    dev::log("refreshInterval:" + std::to_string(inmobibanner->refreshInterval()));
    dev::log("refresh inmobi request!");
    inmobibanner->loadBanner();
}

// Shows the house ad only when hAdIdleEnabled is above zero; otherwise it only logs.
void BannerMediation::showIdleHouseAd() {
    const int idle = state_.houseAds.hAdIdleEnabled;
    dev::log("showIdleHouseAd() bRequestingAd:NO , Idle Ad Enabled:" + std::to_string(idle));
    if (idle > 0) {
        dev::log("show Idle House Ad.");
        manager_.showHouseAd();
    }
}

// Only a report from the current banner view, with its container present, is taken; a null view or
// a report from a replaced banner schedules a retry after the short delay instead.
void BannerMediation::adViewDidReceiveAd(const std::shared_ptr<dev::ads::AdMobBannerView>& view) {
    const int refresh = state_.banner.adRefreshSeconds;
    if (!view) {
        dev::log("adsView = nil!");
        startAdMobRefreshTimer(shortDelay(refresh));
    } else if (admobView && view == banerView) {
        AdmobDidReceiveAd(view);
    } else {
        if (admobView)
            dev::log("adsView  is not banerView!");
        startAdMobRefreshTimer(shortDelay(refresh));
    }
}

void BannerMediation::bannerDidReceiveAd(const std::shared_ptr<dev::ads::InMobiBannerView>& view) {
    const int refresh = state_.banner.adRefreshSeconds;
    if (!view) {
        dev::log("adsView = nil!");
        startInMobiRefreshTimer(shortDelay(refresh));
    } else if (inmobiView && view == inmobibanner) {
        inmobiDidReceiveAd(view);
    } else {
        if (inmobiView)
            dev::log("adsView  is not inmobibanner!");
        startInMobiRefreshTimer(shortDelay(refresh));
    }
}

namespace {

// What both networks do with a received banner: it moves into its container, which is placed;
// then a draw against the house ad's rate decides which of the two shows.
template <class Banner>
void takeReceivedBanner(ExtensionAdwhirl& manager, const std::shared_ptr<dev::View>& container,
                        const std::shared_ptr<Banner>& current,
                        const std::shared_ptr<Banner>& received, const char* showLine) {
    // With hAdRate 3, draws of 0, 1 or 2 can choose the house ad; any higher draw, or a failed
    // house-ad condition, shows the banner.
    NativeState& state = manager.state();
    if (current)
        current->removeFromSuperview();
    container->addSubview(received);
    state.banner.adReceived = true;
    // The size comes from the current banner when there is one, and from the received view only
    // when there is none.
    const dev::Size size = current ? current->frame().size : received->frame().size;
    container->setFrame(dev::Rect{container->frame().origin, size});
    state.banner.adBannerWidth = static_cast<int>(size.width);
    state.banner.adBannerHeight = static_cast<int>(size.height);
    manager.SetAdwhirlPos(state.banner.adPosition);
    const int x = static_cast<int>(dev::uniformRandom(10));
    dev::log("Received successfully, x = " + std::to_string(x + 1) +
             ", hAd Rate = " + std::to_string(state.houseAds.hAdRate.load()) +
             ", hAd Enabled = " + std::to_string(state.houseAds.hAdEnabled.load()) +
             ", hAd Ready = " + std::to_string(state.houseAds.hAdReady ? 1 : 0));
    // All four tests must hold for the house ad to win; even then it shows only if the app allows
    // ads, and otherwise nothing new becomes visible.
    if (x < state.houseAds.hAdRate && state.houseAds.hAdEnabled >= 1 && state.houseAds.hAdReady &&
        !manager.checkHouseAdTarget()) {
        dev::log("show HAd");
        if (state.banner.appEnableAdShow)
            manager.showHouseAd();
    } else {
        dev::log(showLine);
        manager.hideHouseAd();
        if (state.banner.appEnableAdShow) {
            container->setHidden(false);
            if (auto parent = container->superview())
                parent->bringSubviewToFront(container);
        }
    }
    // The status goes out after every received banner, whichever of the two ends up shown.
    sendStatus(state, "ReceiveAd");
}

}  // namespace

// A banner that arrived schedules the next refresh after the full interval, a null view only after
// the short delay, and no timer is started once the container is gone.
void BannerMediation::AdmobDidReceiveAd(const std::shared_ptr<dev::ads::AdMobBannerView>& view) {
    dev::log("Admob ReceiveAd()");
    if (view && admobView)
        takeReceivedBanner(manager_, admobView, banerView, view, "show Admob");
    const int refresh = state_.banner.adRefreshSeconds;
    if (admobView)
        startAdMobRefreshTimer(view ? refresh : shortDelay(refresh));
}

void BannerMediation::inmobiDidReceiveAd(const std::shared_ptr<dev::ads::InMobiBannerView>& view) {
    dev::log("inmo ReceiveAd()");
    if (view && inmobiView)
        takeReceivedBanner(manager_, inmobiView, inmobibanner, view, "show INMO");
    const int refresh = state_.banner.adRefreshSeconds;
    if (inmobiView)
        startInMobiRefreshTimer(view ? refresh : shortDelay(refresh));
}

// Errors that arrive after the container is gone are ignored, so no refresh timer is restarted.
void BannerMediation::adViewDidFailToReceiveAdWithError(
    const std::optional<dev::ads::AdError>& error) {
    if (!admobView)
        return;
    dev::log("adView:didFailToReceiveAdWithError:");
    dev::log("Failed to receive ad with error: " + errorReason(error));
    AdmobReceiveAdError(error);
}

void BannerMediation::bannerDidFailRequestWithError(const std::optional<dev::ads::AdError>& error) {
    if (!inmobiView)
        return;
    dev::log("Failed to receive ad with error: " + errorReason(error));
    inmobiReceiveAdError(error);
}

void BannerMediation::AdmobReceiveAdError(const std::optional<dev::ads::AdError>& error) {
    receiveAdError(AD_ADMOB, error);
}

void BannerMediation::inmobiReceiveAdError(const std::optional<dev::ads::AdError>& error) {
    receiveAdError(AD_INMOBI, error);
}

// For example, with a refresh of 60, AdMob error code 9 is in its soon list and retries after 30
// seconds, while an unlisted code or a null error waits the full 60.
void BannerMediation::receiveAdError(int type, const std::optional<dev::ads::AdError>& error) {
    // Once that network's container is gone, the retry loop stops here.
    if (!(type == AD_INMOBI ? inmobiView : admobView))
        return;
    const Network& network = networkOf(type);
    dev::log(network.errorLine);
    const int refresh = state_.banner.adRefreshSeconds;
    if (!error) {
        startRefreshTimer(type, refresh);
        return;
    }
    dev::log("error code: " + std::to_string(error->code));
    const bool soon = std::find(network.soonCodes.begin(), network.soonCodes.end(), error->code) !=
                      network.soonCodes.end();
    startRefreshTimer(type, soon ? shortDelay(refresh) : refresh);
}

// A dismissed full-screen ad from a network whose container is gone is ignored; otherwise all
// banners are hidden.
void BannerMediation::adScreenDismissed(int network, const char* event) {
    if (!(network == AD_ADMOB ? admobView : inmobiView))
        return;
    dev::log(event);
    HideAdwhirl();
}

// Unlike tearDown, this keeps the InMobi banner object and its delegate.
void BannerMediation::removeViews() {
    removeView(banerView);
    removeView(admobView);
    removeView(inmobiView);
}

// The InMobi banner's delegate is cleared before it is released, so no further callbacks from it
// reach the shared event object.
void BannerMediation::tearDown() {
    removeView(banerView);
    removeView(admobView);
    if (inmobibanner)
        inmobibanner->setDelegate({});
    removeView(inmobiView);
    inmobibanner.reset();
}

}  // namespace ext::native

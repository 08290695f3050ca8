/*
 * Implements the AdMob banner view on top of the shared BannerView. A request fails at once when
 * no ad unit id is set; otherwise it fetches from the "admob-banner" route and tells the delegate
 * of the picture or of an AdMob-numbered error. A tap opens the shared ad page from the root
 * controller and forwards its dismiss events to the weakly held delegate.
 */
#include "device/ads/AdMobBanner.h"

namespace dev::ads {

namespace {

Size sizeOf(AdMobAdSize size) {
    // Any size other than Leaderboard gets the 320 x 50 banner.
    return size == AdMobAdSize::Leaderboard ? Size{728, 90} : Size{320, 50};
}

// The error a failed request reports.
AdError admobErrorOf(const BannerFetch& fetched) {
    // A no-fill reply passes the ad server's own code and reason through unchanged. BadStatus and
    // NotUnderstood both fall to the server-error code with the fetch detail in the reason, e.g.
    // "Request Error: status 404.".
    if (fetched.noFill)
        return *fetched.noFill;
    switch (fetched.failure) {
        case BannerFetch::Failure::TimedOut:
            return {kAdMobErrorTimeout, "Request Error: The request timed out."};
        case BannerFetch::Failure::NoReply:
            return {kAdMobErrorNetworkError, "Request Error: A network error occurred."};
        default:
            return {kAdMobErrorServerError, "Request Error: " + fetched.detail + "."};
    }
}

std::shared_ptr<AdMobBannerView> admobView(const std::shared_ptr<BannerView>& view) {
    return std::static_pointer_cast<AdMobBannerView>(view);
}

}  // namespace

AdMobBannerView::AdMobBannerView(AdMobAdSize size)
    : BannerView(Rect{{0, 0}, sizeOf(size)}, "AdMob") {}

void AdMobBannerView::loadRequest(const AdMobRequest&) {
    // The delegate is copied at request time, so a delegate set afterwards does not hear this
    // request's events.
    std::weak_ptr<AdMobBannerViewDelegate> delegate = delegate_;
    const Size size = frame().size;
    const std::string sizeText = std::to_string(static_cast<int>(size.width)) + "x" +
                                 std::to_string(static_cast<int>(size.height));
    if (unitId_.empty()) {
        // Even the immediate failure runs on a detached device thread, so the delegate is never
        // called from inside loadRequest itself.
        startRequest([delegate](const std::weak_ptr<BannerView>& weak) {
            deliver(weak, [&](const std::shared_ptr<BannerView>& view) {
                if (auto d = delegate.lock())
                    d->adViewDidFailToReceiveAdWithError(
                        admobView(view),
                        AdError{kAdMobErrorInvalidRequest, "Request Error: No ad unit id."});
            });
        });
        return;
    }
    startLoad(bannerUrl("admob-banner", {{"unit", unitId_}, {"size", sizeText}}),
              [delegate](const std::shared_ptr<BannerView>& view, const BannerFetch& fetched) {
                  auto d = delegate.lock();
                  if (!d)
                      return;
                  if (fetched.picture)
                      d->adViewDidReceiveAd(admobView(view));
                  else
                      d->adViewDidFailToReceiveAdWithError(admobView(view), admobErrorOf(fetched));
              });
}

void AdMobBannerView::tappedPicture() {
    std::weak_ptr<AdMobBannerViewDelegate> delegate = delegate_;
    openPage(
        root_.lock(),
        [delegate](const std::shared_ptr<BannerView>& view) {
            if (auto d = delegate.lock())
                d->adViewWillDismissScreen(admobView(view));
        },
        [delegate](const std::shared_ptr<BannerView>& view) {
            if (auto d = delegate.lock())
                d->adViewDidDismissScreen(admobView(view));
        });
}

}  // namespace dev::ads

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "device/ads/BannerView.h"

namespace dev::ads {

class AdMobBannerView;

// The AdMob client's error codes (the platform client's numbering).
enum AdMobErrorCode : long {
    kAdMobErrorInvalidRequest = 0,  // no ad unit id
    kAdMobErrorNoFill = 1,
    kAdMobErrorNetworkError = 2,  // no reply
    kAdMobErrorServerError = 3,   // a status other than 200, or a reply not understood
    kAdMobErrorTimeout = 5,
    kAdMobErrorMediationNoFill = 9,
    kAdMobErrorMediationInvalidAdSize = 10,
};

// Hears a banner's events, on a device thread of the client (as the platform's client calls its
// delegate from its own threads), never on the main thread.
class AdMobBannerViewDelegate {
  public:
    virtual ~AdMobBannerViewDelegate() = default;
    virtual void adViewDidReceiveAd(const std::shared_ptr<AdMobBannerView>& view) = 0;
    // `error` may be missing.
    virtual void adViewDidFailToReceiveAdWithError(const std::shared_ptr<AdMobBannerView>& view,
                                                   const std::optional<AdError>& error) = 0;
    virtual void adViewWillDismissScreen(const std::shared_ptr<AdMobBannerView>&) {}
    virtual void adViewDidDismissScreen(const std::shared_ptr<AdMobBannerView>&) {}
};

// The standard banner sizes.
enum class AdMobAdSize { Banner, Leaderboard };  // 320 x 50, 728 x 90 (pads)

// An ad request; the default one asks for any banner.
struct AdMobRequest {
    static AdMobRequest request() { return {}; }
};

// The AdMob client's banner view: made at a standard size at (0, 0), with an ad unit id, a
// delegate and a root view controller (which presents the ad page), then loading requests. Each
// request fetches a banner from the "admob-banner" route; a received picture shows in the view.
// Main thread; the delegate hears on the client's threads.
class AdMobBannerView : public BannerView {
  public:
    explicit AdMobBannerView(AdMobAdSize size);

    const std::string& adUnitID() const { return unitId_; }
    void setAdUnitID(std::string id) { unitId_ = std::move(id); }
    void setDelegate(std::weak_ptr<AdMobBannerViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    void setRootViewController(std::weak_ptr<ViewController> controller) {
        root_ = std::move(controller);
    }
    void loadRequest(const AdMobRequest& request);

  protected:
    void tappedPicture() override;

  private:
    std::string unitId_;
    std::weak_ptr<AdMobBannerViewDelegate> delegate_;
    std::weak_ptr<ViewController> root_;
};

}  // namespace dev::ads

#pragma once

#include <memory>
#include <optional>

namespace dev {
class View;
namespace ads {
class AdMobBannerView;
class InMobiBannerView;
struct AdError;
}  // namespace ads
}  // namespace dev

namespace ext::native {

class ExtensionAdwhirl;
struct NativeState;

// The banners of one manager and the mediation between the two networks: building a network's
// banner in its container, placing it at the anchor, refreshing it by generation, and the
// clients' events. The settings come from the runtime's native state. Main thread.
class BannerMediation {
  public:
    BannerMediation(ExtensionAdwhirl& manager, NativeState& state)
        : manager_(manager), state_(state) {}
    BannerMediation(const BannerMediation&) = delete;
    BannerMediation& operator=(const BannerMediation&) = delete;

    void ShowAdwhirl();
    void HideAdwhirl();
    void RemoveAdwhirl();
    // Places the house ad and the current network's container at an anchor (0 to 5).
    void SetAdwhirlPos(int anchor);
    void SetHouseAdPos(int anchor);
    // Each adds 1 to its network's generation and schedules a refresh carrying it; only the
    // refresh of the latest generation acts.
    void startAdMobRefreshTimer(double seconds);
    void startInMobiRefreshTimer(double seconds);
    // Both networks' timers: `type` is AD_ADMOB or AD_INMOBI.
    void startRefreshTimer(int type, double seconds);
    void refreshAdmob(std::optional<int> generation);
    void refreshInmobi(std::optional<int> generation);
    void showIdleHouseAd();
    // The main-thread halves of the banner clients' events.
    void AdmobDidReceiveAd(const std::shared_ptr<dev::ads::AdMobBannerView>& view);
    void inmobiDidReceiveAd(const std::shared_ptr<dev::ads::InMobiBannerView>& view);
    void AdmobReceiveAdError(const std::optional<dev::ads::AdError>& error);
    void inmobiReceiveAdError(const std::optional<dev::ads::AdError>& error);
    // Both networks' failed requests: the next one comes at the refresh time, or soon after the
    // errors the network's table names.
    void receiveAdError(int type, const std::optional<dev::ads::AdError>& error);
    // The events themselves, as the clients' delegate hears them, re-posted to the main thread.
    void adViewDidReceiveAd(const std::shared_ptr<dev::ads::AdMobBannerView>& view);
    void bannerDidReceiveAd(const std::shared_ptr<dev::ads::InMobiBannerView>& view);
    void adViewDidFailToReceiveAdWithError(const std::optional<dev::ads::AdError>& error);
    void bannerDidFailRequestWithError(const std::optional<dev::ads::AdError>& error);
    void adScreenDismissed(int network, const char* event);

    // Takes the banners off the screen (the context is being disposed of).
    void removeViews();
    // As removeViews, and the InMobi banner stops telling its events (the manager is ending).
    void tearDown();

    const std::shared_ptr<dev::View>& admobContainer() const { return admobView; }
    const std::shared_ptr<dev::View>& inmobiContainer() const { return inmobiView; }
    const std::shared_ptr<dev::ads::AdMobBannerView>& admobBanner() const { return banerView; }
    const std::shared_ptr<dev::ads::InMobiBannerView>& inmobiBanner() const { return inmobibanner; }

  private:
    // The clients' delegate: forwards their events to the main thread.
    class Events;

    ExtensionAdwhirl& manager_;
    NativeState& state_;
    std::shared_ptr<Events> bannerEvents_;
    std::shared_ptr<dev::View> admobView, inmobiView;
    std::shared_ptr<dev::ads::AdMobBannerView> banerView;
    std::shared_ptr<dev::ads::InMobiBannerView> inmobibanner;
};

}  // namespace ext::native

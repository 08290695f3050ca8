#pragma once

#include <array>
#include <memory>
#include <optional>

#include "extension/native/MakerClient.h"
#include "extension/native/Manager.h"
#include "extension/native/ProcessState.h"
#include "runtime/extension/NativeExtension.h"

namespace dev {
class View;
class ImageView;
class AlertView;
class ViewController;
class TapGestureRecognizer;
namespace ads {
class AdMobBannerView;
class InMobiBannerView;
struct AdError;
}  // namespace ads
}  // namespace dev

namespace ext::native {

// The extension's manager: one per context, made by the context initializer. It starts the
// maker-server client's three fetches, follows the application's lifecycle, and owns the banner
// and house-ad views. Main thread; the fetches reach it only through hand-offs to the main
// thread. The rating prompt and the dialogs are not built yet.
class ExtensionAdwhirl : public Manager {
  public:
    // initWithContext: resets the context's values, registers for the lifecycle notifications
    // and starts the three fetches.
    explicit ExtensionAdwhirl(FREContext ctx);
    ~ExtensionAdwhirl() override;
    ExtensionAdwhirl(const ExtensionAdwhirl&) = delete;
    ExtensionAdwhirl& operator=(const ExtensionAdwhirl&) = delete;

    void dispose() override;
    void ShowAdwhirl() override;
    void HideAdwhirl() override;
    bool showRateAlert() override;
    void showDialog(const std::string& title, const std::string& content, const std::string& ok,
                    const std::string& cancel, const std::string& url,
                    const std::optional<std::string>& action) override;

    // Hides and shows the banner again, each on the main thread with waiting.
    void refreshAdwhirl();
    // Loads the in-app store page of a store item; false when there is none to load.
    bool showAppInApp(const std::string& itemId);
    // Opens the more-apps sheet.
    void showMoreApps();

    // Lifecycle handlers.
    void UIApplicationDidEnterBackground();
    void UIApplicationWillResignActive();
    void UIApplicationWillEnterForeground();
    void UIApplicationDidBecomeActive();

    FREContext context() const { return Ctx; }
    const RequestValues& requestValues() const { return values_; }

    // Banners (BannerMediation.cpp). Main thread.
    void RemoveAdwhirl();
    // Places the house ad and the current network's container at an anchor (0 to 5).
    void SetAdwhirlPos(int anchor);
    void SetHouseAdPos(int anchor);
    // Each adds 1 to its network's generation and schedules a refresh carrying it; only the
    // refresh of the latest generation acts.
    void startAdMobRefreshTimer(double seconds);
    void startInMobiRefreshTimer(double seconds);
    void refreshAdmob(std::optional<int> generation);
    void refreshInmobi(std::optional<int> generation);
    void showIdleHouseAd();
    // The manager of the context, or null.
    static ExtensionAdwhirl* current();
    // The main-thread halves of the banner clients' events.
    void AdmobDidReceiveAd(const std::shared_ptr<dev::ads::AdMobBannerView>& view);
    void inmobiDidReceiveAd(const std::shared_ptr<dev::ads::InMobiBannerView>& view);
    void AdmobReceiveAdError(const std::optional<dev::ads::AdError>& error);
    void inmobiReceiveAdError(const std::optional<dev::ads::AdError>& error);
    // The events themselves, as the clients' delegate hears them, re-posted to the main thread.
    void adViewDidReceiveAd(const std::shared_ptr<dev::ads::AdMobBannerView>& view);
    void bannerDidReceiveAd(const std::shared_ptr<dev::ads::InMobiBannerView>& view);
    void adViewDidFailToReceiveAdWithError(const std::optional<dev::ads::AdError>& error);
    void bannerDidFailRequestWithError(const std::optional<dev::ads::AdError>& error);
    void adScreenDismissed(int network, const char* event);
    // The views, for tests and screenshots.
    const std::shared_ptr<dev::View>& admobContainer() const { return admobView; }
    const std::shared_ptr<dev::View>& inmobiContainer() const { return inmobiView; }
    const std::shared_ptr<dev::ads::AdMobBannerView>& admobBanner() const { return banerView; }
    const std::shared_ptr<dev::ads::InMobiBannerView>& inmobiBanner() const { return inmobibanner; }
    const std::shared_ptr<dev::ImageView>& houseAdView() const { return imageview; }

    // House ads (HouseAds.cpp; the list walk is in HouseAds.h). Main thread.
    void loadHouseAd();
    void houseAdShowEnd(std::optional<int> generation);
    void hideHouseAd();
    void handleSingleFingerEvent(const dev::TapGestureRecognizer& recognizer);

    // Makes the plain view controller whose view lies on the key window, when missing.
    void makeViewController();

  private:
    // The clients' delegate: forwards their events to the main thread.
    class BannerEvents;
    std::shared_ptr<BannerEvents> bannerEvents_;
    // How deep show requests nest: a walk that keeps moving on without showing anything ends.
    int houseAdDepth_ = 0;

    std::shared_ptr<dev::View> admobView, inmobiView;
    std::shared_ptr<dev::ads::AdMobBannerView> banerView;
    std::shared_ptr<dev::ads::InMobiBannerView> inmobibanner;
    std::shared_ptr<dev::ImageView> imageview;
    std::shared_ptr<dev::ViewController> viewController;
    std::shared_ptr<dev::AlertView> loadingAlert;
    std::array<std::shared_ptr<dev::View>, MORE_APPS_ITEMS> moreAppsCells;
    FREContext Ctx = nullptr;
    bool shouldShowMoreApp = false;
    RequestValues values_;
    // What the notification callbacks hold: they do nothing once the manager is gone, so it
    // need not reach the centre as it goes (the runtime may already be ending).
    std::shared_ptr<ExtensionAdwhirl*> self_;
};

}  // namespace ext::native

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "device/store/StoreProductViewController.h"
#include "extension/native/BannerMediation.h"
#include "extension/native/Dialogs.h"
#include "extension/native/HouseAdShow.h"
#include "extension/native/JXActionSheet.h"
#include "extension/native/MakerClient.h"
#include "extension/native/Manager.h"
#include "extension/native/NativeState.h"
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
// maker-server client's three fetches, follows the application's lifecycle, and shows the rating
// prompt, the loading alert, the in-app store page and the more-apps sheet. The banners
// (BannerMediation), the house ad on screen (HouseAdShow) and the server's dialogs (Dialogs) are
// its parts; it keeps the design's names for their work as one-line entry points. Main thread;
// the fetches reach it only through hand-offs to the main thread.
class ExtensionAdwhirl : public Manager, public JXActionSheetDelegate {
  public:
    // initWithContext: resets the context's values in the runtime's native state, registers for
    // the lifecycle notifications and starts the three fetches.
    ExtensionAdwhirl(NativeState& state, FREContext ctx);
    ~ExtensionAdwhirl() override;
    ExtensionAdwhirl(const ExtensionAdwhirl&) = delete;
    ExtensionAdwhirl& operator=(const ExtensionAdwhirl&) = delete;

    void dispose() override;
    void ShowAdwhirl() override { banners_.ShowAdwhirl(); }
    void HideAdwhirl() override { banners_.HideAdwhirl(); }

    // Hides and shows the banner again, each on the main thread with waiting.
    void refreshAdwhirl();
    // Opens the more-apps sheet.
    void showMoreApps();

    // Dialogs, rating prompt and store page
    // --------------------------------------
    // popWindow's dialog, its alert and the rating alert's answers (Dialogs does the work).
    void showDialog(const std::string& title, const std::string& content, const std::string& ok,
                    const std::string& cancel, const std::string& url,
                    const std::optional<std::string>& action) override {
        dialogs_.showDialog(title, content, ok, cancel, url, action);
    }
    void showDialogAction() { dialogs_.showDialogAction(); }
    bool tryShowAppstore() { return dialogs_.tryShowAppstore(); }
    void alertViewClickedButtonAtIndex(dev::AlertView& alert, int index) {
        dialogs_.alertViewClickedButtonAtIndex(alert, index);
    }
    void alertViewCancel(dev::AlertView& alert) { dialogs_.alertViewCancel(alert); }
    // True when the user has been sent to the rating page; else schedules the rating alert.
    bool showRateAlert() override;
    void showAlertView();
    // The loading alert has gone (StorePage.cpp).
    void alertViewDidDismissWithButtonIndex(dev::AlertView& alert, int index);
    // Loads the in-app store page of a store item behind the loading alert; false when the
    // system has no store page (the caller then opens the item's link).
    bool showAppInApp(const std::string& itemId);
    void showLoading();
    // Presents a loaded store page.
    void showAppStore(const std::shared_ptr<dev::StoreProductViewController>& controller);
    // The store page's Done button.
    void productViewControllerDidFinish(dev::StoreProductViewController& controller);
    void cancelNotification();
    // The loading alert while it is on screen.
    const std::shared_ptr<dev::AlertView>& loadingAlertShown() const { return loadingAlert; }

    // Lifecycle handlers.
    void UIApplicationDidEnterBackground();
    void UIApplicationWillResignActive();
    void UIApplicationWillEnterForeground();
    void UIApplicationDidBecomeActive();

    FREContext context() const { return Ctx; }
    const RequestValues& requestValues() const { return values_; }

    // More-apps sheet: the manager is its data source (MoreAppsSource.cpp). The list is the
    // catalogue filtered by the server's switch and by the apps already installed, shuffled.
    int numberOfItemsInActionSheet() override;
    std::shared_ptr<JXActionSheetCell> cellForActionAtIndex(int position) override;
    void DidTapOnItemAtIndex(int index) override;
    void ActionSheetDismiss() override {}
    void reloadMoreApps() override;
    // Mixes the first `len` entries of the list, seeded by the time in seconds.
    void shuffle(std::span<int> list, int len);
    void bringActionSheetToFront() {}
    void doBringActionSheetToFront();
    // Null where no screen was installed.
    const std::shared_ptr<JXActionSheet>& sheet() const { return moreAppsSheet; }
    const std::array<std::shared_ptr<JXActionSheetCell>, MORE_APPS_ITEMS>& cells() const {
        return moreAppsCells;
    }
    // The shuffle's clock in seconds since 1970 (the system's by default; tests fix it).
    void setShuffleClock(std::function<std::int64_t()> clock) { shuffleClock_ = std::move(clock); }

    // The banners under the manager's names; BannerMediation does the work. Main thread.
    void RemoveAdwhirl() { banners_.RemoveAdwhirl(); }
    void SetAdwhirlPos(int anchor) { banners_.SetAdwhirlPos(anchor); }
    void SetHouseAdPos(int anchor) { banners_.SetHouseAdPos(anchor); }
    void startAdMobRefreshTimer(double seconds) { banners_.startAdMobRefreshTimer(seconds); }
    void startInMobiRefreshTimer(double seconds) { banners_.startInMobiRefreshTimer(seconds); }
    void startRefreshTimer(int type, double seconds) { banners_.startRefreshTimer(type, seconds); }
    void refreshAdmob(std::optional<int> generation) { banners_.refreshAdmob(generation); }
    void refreshInmobi(std::optional<int> generation) { banners_.refreshInmobi(generation); }
    void showIdleHouseAd() { banners_.showIdleHouseAd(); }
    // The manager the state has now, or null.
    static ExtensionAdwhirl* of(NativeState& state) {
        return dynamic_cast<ExtensionAdwhirl*>(state.managerInstance.get());
    }
    // Work for the main thread, later: it runs on the manager the state has then, if any (a
    // later context's manager takes over what an earlier one scheduled).
    template <class F>
    static std::function<void()> whenManager(NativeState& state, F work) {
        return [weak = state.weak_from_this(), work = std::move(work)] {
            if (auto held = weak.lock()) {
                if (auto* manager = of(*held))
                    work(*manager);
            }
        };
    }
    NativeState& state() const { return state_; }
    // The banner clients' events.
    void AdmobDidReceiveAd(const std::shared_ptr<dev::ads::AdMobBannerView>& view) {
        banners_.AdmobDidReceiveAd(view);
    }
    void inmobiDidReceiveAd(const std::shared_ptr<dev::ads::InMobiBannerView>& view) {
        banners_.inmobiDidReceiveAd(view);
    }
    void AdmobReceiveAdError(const std::optional<dev::ads::AdError>& error) {
        banners_.AdmobReceiveAdError(error);
    }
    void inmobiReceiveAdError(const std::optional<dev::ads::AdError>& error) {
        banners_.inmobiReceiveAdError(error);
    }
    void receiveAdError(int type, const std::optional<dev::ads::AdError>& error) {
        banners_.receiveAdError(type, error);
    }
    void adViewDidReceiveAd(const std::shared_ptr<dev::ads::AdMobBannerView>& view) {
        banners_.adViewDidReceiveAd(view);
    }
    void bannerDidReceiveAd(const std::shared_ptr<dev::ads::InMobiBannerView>& view) {
        banners_.bannerDidReceiveAd(view);
    }
    void adViewDidFailToReceiveAdWithError(const std::optional<dev::ads::AdError>& error) {
        banners_.adViewDidFailToReceiveAdWithError(error);
    }
    void bannerDidFailRequestWithError(const std::optional<dev::ads::AdError>& error) {
        banners_.bannerDidFailRequestWithError(error);
    }
    void adScreenDismissed(int network, const char* event) {
        banners_.adScreenDismissed(network, event);
    }
    // The views, for tests and screenshots.
    const std::shared_ptr<dev::View>& admobContainer() const { return banners_.admobContainer(); }
    const std::shared_ptr<dev::View>& inmobiContainer() const { return banners_.inmobiContainer(); }
    const std::shared_ptr<dev::ads::AdMobBannerView>& admobBanner() const {
        return banners_.admobBanner();
    }
    const std::shared_ptr<dev::ads::InMobiBannerView>& inmobiBanner() const {
        return banners_.inmobiBanner();
    }
    const std::shared_ptr<dev::ImageView>& houseAdView() const { return houseAd_.view(); }

    // The house-ad walk under the manager's names; HouseAdWalk does the work.
    bool setHouseAdCmd() { return state_.houseAds.setHouseAdCmd(values_); }
    bool getHouseAdByIndex(int index) { return state_.houseAds.getHouseAdByIndex(values_, index); }
    bool checkHouseAdTarget() { return state_.houseAds.checkHouseAdTarget(); }
    void showHouseAd() { state_.houseAds.showHouseAd(); }
    bool changeHouseAdAuto() { return state_.houseAds.changeHouseAdAuto(values_); }
    void changeHouseAdManu() { state_.houseAds.changeHouseAdManu(values_); }

    // The house ad's show under the manager's names; HouseAdShow does the work. Main thread.
    void loadHouseAd() { houseAd_.loadHouseAd(); }
    void houseAdShowEnd(std::optional<int> generation) { houseAd_.houseAdShowEnd(generation); }
    void hideHouseAd() { houseAd_.hideHouseAd(); }
    void handleSingleFingerEvent(const dev::TapGestureRecognizer& recognizer) {
        houseAd_.handleSingleFingerEvent(recognizer);
    }

    // Makes the plain view controller whose view lies on the key window, when missing.
    void makeViewController();

  private:
    friend class Dialogs;

    NativeState& state_;
    Dialogs dialogs_{*this, state_};
    BannerMediation banners_{*this, state_};
    HouseAdShow houseAd_{*this, state_};

    // Dialogs, rating prompt and store page
    struct Delegate;
    // Runs `work` on this manager at the next tick, if it still exists then.
    void later(std::function<void(ExtensionAdwhirl&)> work);
    // Sends a level to this manager's context (lost without one).
    void send(const std::string& level) const;
    // The store page's load has completed (main thread).
    void productLoaded(const std::shared_ptr<dev::StoreProductViewController>& controller,
                       bool result, const std::optional<dev::StoreError>& error);
    // The delegate of the alerts and the store page, made on first use.
    std::shared_ptr<Delegate> delegate();
    std::shared_ptr<Delegate> delegate_;
    // Whether loadingAlert is on screen, for the thread that waits for it to go.
    std::shared_ptr<std::atomic<bool>> loadingOnScreen_ = std::make_shared<std::atomic<bool>>();

    std::shared_ptr<dev::ViewController> viewController;
    std::shared_ptr<dev::AlertView> loadingAlert;
    FREContext Ctx = nullptr;
    bool shouldShowMoreApp = false;
    RequestValues values_;
    // What the notification callbacks hold: they do nothing once the manager is gone, so it
    // need not reach the centre as it goes (the runtime may already be ending).
    std::shared_ptr<ExtensionAdwhirl*> self_;

    // More-apps sheet.
    std::shared_ptr<JXActionSheet> moreAppsSheet;
    // The cells of the last opening, for their disposal at the next one.
    std::array<std::shared_ptr<JXActionSheetCell>, MORE_APPS_ITEMS> moreAppsCells;
    std::function<std::int64_t()> shuffleClock_;
};

}  // namespace ext::native

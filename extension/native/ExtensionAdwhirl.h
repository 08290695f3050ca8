#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "extension/native/JXActionSheet.h"
#include "extension/native/MakerClient.h"
#include "extension/native/Manager.h"
#include "extension/native/ProcessState.h"
#include "runtime/extension/NativeExtension.h"

namespace dev {
class View;
class AlertView;
}  // namespace dev

namespace ext::native {

// The extension's manager: one per context, made by the context initializer. It starts the
// maker-server client's three fetches, follows the application's lifecycle, and owns the banner
// and house-ad views. Main thread; the fetches reach it only through hand-offs to the main
// thread. The banners, the house ad and the dialogs are not built yet: ShowAdwhirl, HideAdwhirl,
// the rating prompt and the dialogs do nothing, and the views stay empty.
class ExtensionAdwhirl : public Manager, public JXActionSheetDelegate {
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

  private:
    void RemoveAdwhirl();
    // Schedules a banner refresh of each network after `seconds`; a later schedule supersedes it.
    void startRefreshTimers(double seconds);
    void refreshNetwork(int network);

    std::shared_ptr<dev::View> admobView, banerView, inmobiView, inmobibanner, imageview;
    std::shared_ptr<dev::View> viewController;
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

#pragma once

#include <array>
#include <memory>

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

  private:
    void RemoveAdwhirl();
    // Schedules a banner refresh of each network after `seconds`; a later schedule supersedes it.
    void startRefreshTimers(double seconds);
    void refreshNetwork(int network);

    std::shared_ptr<dev::View> admobView, banerView, inmobiView, inmobibanner, imageview;
    std::shared_ptr<dev::View> viewController;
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

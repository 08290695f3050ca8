// The in-app store page: loaded behind the loading alert, presented over the game once loaded
// and the alert has gone, closed by its Done button.
#include "device/core/DeviceLog.h"
#include "device/threads/DeviceThread.h"
#include "device/threads/MainRunLoop.h"
#include "device/ui/Window.h"
#include "extension/native/DialogDelegate.h"
#include "extension/native/FlashSKStoreProductViewController.h"
#include "extension/native/Language.h"

namespace ext::native {

namespace {

// How often the wait for the loading alert looks, in seconds.
constexpr double LOADING_POLL_SECONDS = 1.0;

struct LoadingTexts {
    const char* message;
    const char* button;
};

LoadingTexts loadingTexts() {
    const auto language = preferredLanguage();
    if (!language)
        return {"Loading the appstore download page", "Continue"};
    switch (languageOf(*language)) {
        case Language::SimplifiedChinese:
            return {"正在加载AppStore下载页面", "继续"};
        case Language::TraditionalChinese:
            return {"正在加载AppStore下载页面", "繼續"};
        case Language::English:
            break;
    }
    return {"Loading the AppStore download page", "Continue"};
}

const char* yesNo(bool value) {
    return value ? "YES" : "NO";
}

// On a thread of its own: waits until the loading alert has gone, then hands the page to the
// manager on the main thread. The flag is all it reads of the manager.
void CloseLoading(std::shared_ptr<std::atomic<bool>> loadingOnScreen,
                  std::weak_ptr<ExtensionAdwhirl*> manager,
                  std::shared_ptr<dev::StoreProductViewController> controller) {
    dev::log("CloseLoading()");
    while (loadingOnScreen->load()) {
        if (!dev::DeviceThread::sleepFor(LOADING_POLL_SECONDS))
            return;
    }
    dev::log("CloseLoading() loadingview == nil");
    dev::MainRunLoop::performOnMain([manager, controller = std::move(controller)] {
        if (auto alive = manager.lock())
            (*alive)->showAppStore(controller);
    });
}

}  // namespace

bool ExtensionAdwhirl::showAppInApp(const std::string& itemId) {
    dev::log("appId:" + itemId);
    if (!dev::StoreProductViewController::available()) {
        dev::log("Open AppStore by os version lower than 6.0!");
        return false;
    }
    auto controller = std::make_shared<FlashSKStoreProductViewController>();
    controller->setDelegate(delegate());
    showLoading();
    // The completion comes on a store thread; its work is the main thread's.
    controller->loadProduct(itemId, [self = std::weak_ptr(self_), controller](
                                        bool result, std::optional<dev::StoreError> error) mutable {
        // The page goes to the main thread, where its views are made and let go.
        dev::MainRunLoop::performOnMainAndWait([&] {
            const auto page = std::move(controller);
            if (auto alive = self.lock())
                (*alive)->productLoaded(page, result, error);
        });
    });
    dev::log("Open AppStore by In Apps!");
    return true;
}

void ExtensionAdwhirl::productLoaded(
    const std::shared_ptr<dev::StoreProductViewController>& controller, bool result,
    const std::optional<dev::StoreError>& error) {
    dev::log(std::string("loadingview: ") + yesNo(loadingAlert != nullptr) +
             ",result: " + yesNo(result));
    if (loadingAlert) {
        loadingAlert->dismissWithClickedButtonIndex(0, true);
        if (result) {
            dev::DeviceThread::detach(
                "CloseLoading",
                [flag = loadingOnScreen_, self = std::weak_ptr(self_), controller]() mutable {
                    CloseLoading(flag, self, std::move(controller));
                });
            return;
        }
    } else if (result) {
        send("showingDialog");
        dev::log("**********************Open AppStore************************");
        dev::Window::key().rootViewController()->presentViewController(controller, true);
    }
    if (!result) {
        const dev::StoreError shown = error.value_or(dev::StoreError{});
        dev::log("#######################Error Start##########################");
        dev::log("Error " + shown.text() + " with User Info " + shown.userInfoText() + ".");
        dev::log("#######################Error End############################");
    }
}

void ExtensionAdwhirl::showAppStore(
    const std::shared_ptr<dev::StoreProductViewController>& controller) {
    dev::log("showAppStore()");
    if (!controller) {
        dev::log("showAppStore() error");
        return;
    }
    send("showingDialog");
    dev::log("*********************Open AppStore A***********************");
    dev::Window::key().rootViewController()->presentViewController(controller, true);
}

void ExtensionAdwhirl::productViewControllerDidFinish(dev::StoreProductViewController& controller) {
    // Kept until the page has slid away.
    auto kept = controller.shared_from_this();
    controller.dismissViewController(true, [kept] {});
    refreshAdwhirl();
    send("closingDialog");
}

void ExtensionAdwhirl::showLoading() {
    const NativeState& state = state_;
    if (loadingAlert ||
        (state.dialog.showLoadingOff && state.store.inAppMode == CLICK_SHOW_INAPP) ||
        (state.store.inAppMode == AUTO_SHOW_INAPP && state.dialog.showLoadingDirectOff))
        return;
    const LoadingTexts texts = loadingTexts();
    loadingAlert = std::make_shared<dev::AlertView>("", texts.message, delegate(), texts.button);
    *loadingOnScreen_ = true;
    loadingAlert->show();
    send("showingDialog");
}

void ExtensionAdwhirl::alertViewDidDismissWithButtonIndex(dev::AlertView& alert, int) {
    if (!loadingAlert || &alert != loadingAlert.get())
        return;
    dev::log("alertView:didDismissWithButtonIndex");
    send("closingDialog");
    loadingAlert.reset();
    *loadingOnScreen_ = false;
}

}  // namespace ext::native

/*
 * Builds, tears down and wires the manager to the application's lifecycle. The constructor fills
 * the shared NativeState (ad type, memory, language index, item count), builds the more-apps sheet
 * when a screen is installed, registers four lifecycle observers and starts three detached fetch
 * threads that hold the state and a copy of the request values, not the manager. Every deferred
 * call into the manager (observers, later, the delegate, the cancel refresh) holds only a weak_ptr
 * to self_, so it does nothing once the manager is destroyed. send forwards a level to the
 * manager's context.
 */
#include "extension/native/ExtensionAdwhirl.h"

#include "device/ads/AdMobBanner.h"
#include "device/ads/InMobiBanner.h"
#include "device/app/NotificationCenter.h"
#include "device/core/Device.h"
#include "device/core/DeviceLog.h"
#include "device/system/SystemInfo.h"
#include "device/threads/DeviceThread.h"
#include "device/threads/MainRunLoop.h"
#include "device/ui/AlertView.h"
#include "device/ui/ImageView.h"
#include "device/ui/Screen.h"
#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/View.h"
#include "device/ui/ViewController.h"
#include "extension/native/DialogDelegate.h"
#include "extension/native/Language.h"
#include "extension/native/Reminder.h"
#include "extension/native/StoreCatalogue.h"

namespace ext::native {

namespace {

// The refresh timers the foreground entry starts, in seconds.
constexpr double FOREGROUND_REFRESH_SECONDS = 20;

}  // namespace

ExtensionAdwhirl::ExtensionAdwhirl(NativeState& state, FREContext ctx) : state_(state) {
    state.banner.adType = AD_NONE;
    state.screen.deviceMemory = dev::realMemoryAvailable();
    dev::log("Device Memory:" + std::to_string(state.screen.deviceMemory.load()));
    dev::log(std::string("APPLE NAME: ") + PRODUCT_WORD);
    // Low-memory devices are put into CLICK_JUMP here, before the fetches start and before any
    // dialog reads the store mode.
    if (state.screen.deviceMemory.load() <= LOW_MEMORY_BYTES)
        state.store.inAppMode = CLICK_JUMP;
    // Without a preferred language langIndex keeps its earlier value, as it does for any Language
    // value that has no case in this switch.
    if (const auto language = preferredLanguage()) {
        switch (languageOf(*language)) {
            case Language::SimplifiedChinese:
                state.screen.langIndex = 1;
                break;
            case Language::TraditionalChinese:
                state.screen.langIndex = 2;
                break;
            case Language::English:
                state.screen.langIndex = 0;
                break;
        }
    }
    state.store.itemCount = MORE_APPS_ITEMS;
    moreAppsCells = {};
    // The sheet takes the root view's size of this moment.
    if (dev::Screen::installed()) {
        moreAppsSheet = JXActionSheet::initWithIconSheetDelegate(this);
        // registerStoreItems is given langIndex, so the language has to be settled above before
        // this call.
        registerStoreItems(state.screen.langIndex);
    }
    state.resetForContext();
    dev::ads::InMobi::setLogLevel(1);
    Ctx = ctx;

    // self_ has to exist before any weak handle is taken from it: the observers below, later,
    // delegate and the cancel refresh all copy a weak_ptr of it.
    self_ = std::make_shared<ExtensionAdwhirl*>(this);
    if (dev::Device::running()) {
        auto& center = dev::NotificationCenter::defaultCenter();
        using Handler = void (ExtensionAdwhirl::*)();
        const std::pair<const char*, Handler> handlers[] = {
            {dev::kDidEnterBackground, &ExtensionAdwhirl::UIApplicationDidEnterBackground},
            {dev::kWillResignActive, &ExtensionAdwhirl::UIApplicationWillResignActive},
            {dev::kWillEnterForeground, &ExtensionAdwhirl::UIApplicationWillEnterForeground},
            {dev::kDidBecomeActive, &ExtensionAdwhirl::UIApplicationDidBecomeActive},
        };
        for (const auto& entry : handlers) {
            // The observer is registered under the self_ pointer, and each callback calls its
            // member handler only while that pointer can still be locked.
            center.addObserver(
                self_.get(), entry.first,
                [self = std::weak_ptr(self_), handler = entry.second](const std::string&) {
                    if (auto alive = self.lock())
                        ((*alive)->*handler)();
                });
        }
    }

    // The fetches take their request values now, on the main thread, and never reach this
    // object: they may outlive it, and hold a share of the native state.
    values_ = RequestValues::ofDevice();
    // shared_from_this requires the state to be owned by a shared_ptr, which ExtensionInitializer
    // provides; each thread keeps the state alive until it ends.
    const auto shared = state.shared_from_this();
    dev::DeviceThread::detach("getAdType",
                              [shared, values = values_] { getAdType(*shared, values); });
    dev::DeviceThread::detach("getSkyCmd",
                              [shared, values = values_] { getSkyCmd(*shared, values); });
    dev::DeviceThread::detach("getHouseAdCmd",
                              [shared, values = values_] { getHouseAdCmd(*shared, values); });
}

ExtensionAdwhirl::~ExtensionAdwhirl() {
    NativeState& state = state_;
    state.store.moreAppsIndexes = {};
    if (moreAppsSheet)
        moreAppsSheet->removeFromSuperview();
    // The bound checks both itemCount and MORE_APPS_ITEMS, so the index stays inside moreAppsCells
    // even if itemCount is larger.
    for (int i = 0; i < state.store.itemCount && i < MORE_APPS_ITEMS; ++i) {
        auto& cell = moreAppsCells[static_cast<std::size_t>(i)];
        if (cell)
            cell->removeFromSuperview();
        cell.reset();
    }
    if (moreAppsSheet)
        moreAppsSheet->removeFromSuperview();
    moreAppsSheet.reset();
    if (loadingAlert)
        loadingAlert->dismissWithClickedButtonIndex(0, true);
    loadingAlert.reset();
    // A thread waiting for the loading alert to go ends; what it then hands over finds no manager.
    *loadingOnScreen_ = false;
    // The pending dialog is kept in the shared state, not in the manager, so it is cleared here
    // and the next context's manager does not inherit it.
    state.dialog.pendingUrl.set({});
    state.banner.adNetworkId.set({});
    banners_.tearDown();
    houseAd_.removeView();
    state.houseAds.clearEntry();
    viewController.reset();
    Ctx = nullptr;
    shouldShowMoreApp = false;
    state.banner.adType = AD_NONE;
}

// dispose removes the views and drops the context but keeps the sheet, observers and self_; send
// calls made after this go out with a null context.
void ExtensionAdwhirl::dispose() {
    banners_.removeViews();
    houseAd_.removeView();
    if (loadingAlert)
        loadingAlert->dismissWithClickedButtonIndex(0, true);
    state_.banner.adType = AD_NONE;
    Ctx = nullptr;
}

void ExtensionAdwhirl::UIApplicationDidEnterBackground() {
    dev::log("UIApplicationDidEnterBackground");
    // Each lifecycle handler blocks until its work has run on the main thread.
    dev::MainRunLoop::performOnMainAndWait([this] { RemoveAdwhirl(); });
}

void ExtensionAdwhirl::UIApplicationWillResignActive() {
    dev::log("UIApplicationWillResignActive");
}

void ExtensionAdwhirl::UIApplicationWillEnterForeground() {
    dev::log("UIApplicationWillEnterForeground");
    dev::MainRunLoop::performOnMainAndWait([this] { ShowAdwhirl(); });
    // The refresh timers start only after the banners have been shown again.
    startAdMobRefreshTimer(FOREGROUND_REFRESH_SECONDS);
    startInMobiRefreshTimer(FOREGROUND_REFRESH_SECONDS);
}

void ExtensionAdwhirl::UIApplicationDidBecomeActive() {
    dev::log("UIApplicationDidBecomeActive");
}

// The second wait begins only after the hide has finished, so the show always follows a completed
// hide.
void ExtensionAdwhirl::refreshAdwhirl() {
    dev::MainRunLoop::performOnMainAndWait([this] { HideAdwhirl(); });
    dev::MainRunLoop::performOnMainAndWait([this] { ShowAdwhirl(); });
}

// Made once, on first use, and then shared by every alert and store page; it holds a weak_ptr to
// self_, not the manager itself.
std::shared_ptr<ExtensionAdwhirl::Delegate> ExtensionAdwhirl::delegate() {
    if (!delegate_)
        delegate_ = std::make_shared<Delegate>(std::weak_ptr(self_));
    return delegate_;
}

// The work runs at a later main-run-loop tick and is skipped when the manager has been destroyed
// by then.
void ExtensionAdwhirl::later(std::function<void(ExtensionAdwhirl&)> work) {
    dev::MainRunLoop::performOnMain([self = std::weak_ptr(self_), work = std::move(work)] {
        if (auto alive = self.lock())
            work(**alive);
    });
}

// The event code is always the empty string; the level carries the message.
void ExtensionAdwhirl::send(const std::string& level) const {
    FREDispatchStatusEventAsync(Ctx, reinterpret_cast<const uint8_t*>(""),
                                reinterpret_cast<const uint8_t*>(level.c_str()));
}

void ExtensionAdwhirl::cancelNotification() {
    cancelLocalNotification();
}

// Created at most once per manager; its view is added to the key window with user interaction
// turned off.
void ExtensionAdwhirl::makeViewController() {
    if (viewController)
        return;
    viewController = std::make_shared<dev::ViewController>();
    viewController->view()->setUserInteractionEnabled(false);
    dev::Window::key().addSubview(viewController->view());
}

}  // namespace ext::native

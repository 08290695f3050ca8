// The server's dialogs: popWindow's dispatcher of action words, the dialog road, the dialog alert
// and its answers.
#include <string_view>
#include <utility>

#include "device/app/Application.h"
#include "device/core/DeviceLog.h"
#include "device/threads/MainRunLoop.h"
#include "extension/native/BannerPlacement.h"
#include "extension/native/DialogDelegate.h"
#include "extension/native/DialogLinks.h"
#include "extension/native/GameStoreItem.h"
#include "extension/native/Reminder.h"

namespace ext::native {

namespace {

// A cancelled alert brings the banners back after this long, in seconds.
constexpr double REFRESH_AFTER_CANCEL_SECONDS = 5.0;

// The banner anchor a title names; any other title gives CenterOfBottom.
int adPositionOf(const std::string& title) {
    return anchorNamed(title).value_or(4);
}

// The reminder's action words and their repeat units, in the order they are tested.
struct NotifyWord {
    std::string_view word;
    dev::CalendarUnit unit;
};
constexpr NotifyWord NOTIFY_WORDS[] = {
    {"SetNotify", dev::CalendarUnit::Day},
    {"SetNotifyOnce", dev::CalendarUnit::None},
    {"SetNotifySecond", dev::CalendarUnit::Second},
    {"SetNotifyMinute", dev::CalendarUnit::Minute},
    {"SetNotifyHour", dev::CalendarUnit::Hour},
    {"SetNotifyDay", dev::CalendarUnit::Day},
    {"SetNotifyMonth", dev::CalendarUnit::Month},
    {"SetNotifyYear", dev::CalendarUnit::Year},
    {"SetNotifyWeek", dev::CalendarUnit::Week},
    {"SetNotifyWeekday", dev::CalendarUnit::Weekday},
    {"SetNotifyWeekdayOrdinal", dev::CalendarUnit::WeekdayOrdinal},
};

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

void openURL(const std::string& link) {
    dev::Application::shared().openURL(link);
}

}  // namespace

std::shared_ptr<ExtensionAdwhirl::Delegate> ExtensionAdwhirl::delegate() {
    if (!delegate_)
        delegate_ = std::make_shared<Delegate>(std::weak_ptr(self_));
    return delegate_;
}

void ExtensionAdwhirl::later(std::function<void(ExtensionAdwhirl&)> work) {
    dev::MainRunLoop::performOnMain([self = std::weak_ptr(self_), work = std::move(work)] {
        if (auto alive = self.lock())
            work(**alive);
    });
}

void ExtensionAdwhirl::send(const std::string& level) const {
    FREDispatchStatusEventAsync(Ctx, reinterpret_cast<const uint8_t*>(""),
                                reinterpret_cast<const uint8_t*>(level.c_str()));
}

void ExtensionAdwhirl::showDialog(const std::string& title, const std::string& content,
                                  const std::string& ok, const std::string& cancel,
                                  const std::string& url,
                                  const std::optional<std::string>& action) {
    NativeState& state = state_;
    dev::log("showDialog");
    if (action) {
        const std::string& word = *action;
        dev::log("action:" + word);
        if (word == "Dummy" ||
            takeStoreModeWord(word, state.screen.deviceMemory.load(), state.store.inAppMode)) {
            send("Dummy");
            return;
        }
        if (word == "Rate5Star") {
            state.dialog.rate5Star = true;
            send("Rate5Star");
            return;
        }
        if (word == "setFree")
            return;
        if (word == "enableAd" || word == "disableAd") {
            state.banner.appEnableAdShow = word == "enableAd";
            return;
        }
        if (word == "enableAdRequest" || word == "disableAdRequest") {
            state.banner.enableAdRequest = word == "enableAdRequest";
            return;
        }
        if (word == "RemoveAds") {
            HideAdwhirl();
            state.banner.adPosition = adPositionOf(title);
            return;
        }
        if (word == "ShowAds") {
            state.banner.adPosition = adPositionOf(title);
            ShowAdwhirl();
            return;
        }
        for (const NotifyWord& notify : NOTIFY_WORDS) {
            if (word == notify.word) {
                registerLocalNotification(url, notify.unit);
                send("SetNotify");
                return;
            }
        }
        if (word == "CancelNotify") {
            cancelLocalNotification();
            send("CancelNotify");
            return;
        }
        if (word == "setShowMore" || word == "setShowInterstitial" || word == "showInterstitial") {
            send("Dummy");
            return;
        }
        if (word == "ShowMoreApps" || word == "ShowMoreAppsEx") {
            later([](ExtensionAdwhirl& self) { self.showMoreApps(); });
            return;
        }
        if (word == "rated" && state.dialog.appRated) {
            send("rated");
            return;
        }
    }

    // The dialog road.
    const bool storeLink = startsWith(url, "itms-apps://");
    dev::log(std::string("prefix itms-apps: ") + (storeLink ? "YES" : "NO"));
    if (state.store.bShowInnerMoreApps && !storeLink) {
        later([](ExtensionAdwhirl& self) { self.showMoreApps(); });
        return;
    }
    // One dialog at a time: a second one is dropped while the first waits or shows.
    if (state.dialog.pendingUrl.get())
        return;
    if (action)
        state.dialog.pendingAction.set(*action);
    state.dialog.pendingUrl.set(url);
    state.dialog.pendingTitle.set(title);
    state.dialog.pendingContent.set(content);
    state.dialog.pendingOk.set(ok);
    state.dialog.pendingCancel.set(cancel);
    later([](ExtensionAdwhirl& self) { self.showDialogAction(); });
}

void ExtensionAdwhirl::showDialogAction() {
    NativeState& state = state_;
    if (!state.dialog.pendingUrl.get())
        return;
    if (Ctx && tryShowAppstore()) {
        for (auto* text : {&state.dialog.pendingTitle, &state.dialog.pendingContent,
                           &state.dialog.pendingOk, &state.dialog.pendingCancel})
            text->set(std::nullopt);
        if (const auto action = state.dialog.pendingAction.take())
            send(*action);
        state.dialog.pendingUrl.set(std::nullopt);
        return;
    }
    send("showingDialog");
    // The answer is read by index, cancel 0 and OK 1, so the cancel button is made even for an
    // empty cancel text.
    auto alert = std::make_shared<dev::AlertView>(
        state.dialog.pendingTitle.take().value_or(""),
        state.dialog.pendingContent.take().value_or(""), delegate(),
        state.dialog.pendingCancel.take().value_or(""),
        std::vector<std::string>{state.dialog.pendingOk.take().value_or("")});
    alert->show();
}

bool ExtensionAdwhirl::tryShowAppstore() {
    NativeState& state = state_;
    const auto link = state.dialog.pendingUrl.get();
    if (state.store.inAppMode != AUTO_SHOW_INAPP || !link)
        return false;
    if (!startsWith(*link, "http"))
        return false;
    dev::log(*link);
    const auto action = state.dialog.pendingAction.get();
    if (action && isItemWord(*action))
        return showAppInApp(*action);
    if (action == "appActive") {
        const auto id = cutItemId(*link);
        if (!id || !isDigits(*id))
            return false;
        if (!showAppInApp(*id))
            return false;
        if (*id == GAME_STORE_ITEM_ID) {
            state.dialog.appRated = true;
            send("haveDoRated");
        }
        return true;
    }
    return false;
}

void ExtensionAdwhirl::alertViewClickedButtonAtIndex(dev::AlertView& alert, int index) {
    NativeState& state = state_;
    if (!state.dialog.pendingUrl.get()) {
        // The rating alert.
        if (index == 0) {
            alertViewCancel(alert);
            return;
        }
        const std::string link = std::string("itms-apps://") + GAME_STORE_PAGE;
        dev::log("Game URL: " + link);
        state.dialog.appRated = true;
        send("haveDoRated");
        send("closingDialog");
        openURL(link);
        return;
    }

    // The dialog alert.
    if (index == 0) {
        alertViewCancel(alert);
        return;
    }
    const std::string link = state.dialog.pendingUrl.take().value_or("");
    const bool webLink = startsWith(link, "http");
    const bool storeLink = startsWith(link, "itms-apps");
    const auto action = state.dialog.pendingAction.get();
    if (webLink || storeLink) {
        dev::log(link);
        const bool clickShow = state.store.inAppMode == CLICK_SHOW_INAPP;
        if (clickShow && action && isItemWord(*action)) {
            if (!showAppInApp(*action))
                openURL(link);
        } else if (clickShow && webLink && action == "appActive") {
            const auto id = cutItemId(link);
            if (!id || !isDigits(*id)) {
                if (id)
                    dev::log("Open AppStore by Safari - E!");
                openURL(link);
            } else {
                if (!showAppInApp(*id))
                    openURL(link);
                if (*id == GAME_STORE_ITEM_ID) {
                    state.dialog.appRated = true;
                    send("haveDoRated");
                }
            }
        } else {
            dev::log("Open AppStore by Safari - A!");
            openURL(link);
        }
        if (storeLink) {
            state.dialog.appRated = true;
            send("haveDoRated");
        }
        send(state.dialog.pendingAction.take().value_or("GIFT_1000_COINS"));
    } else {
        send(state.dialog.pendingAction.take().value_or(link));
    }
    send("closingDialog");
}

void ExtensionAdwhirl::alertViewCancel(dev::AlertView& alert) {
    if (&alert == loadingAlert.get())
        return;
    NativeState& state = state_;
    state.dialog.pendingUrl.set(std::nullopt);
    send("closingDialog");
    if (const auto action = state.dialog.pendingAction.take())
        send(*action);
    dev::MainRunLoop::performAfterDelay(REFRESH_AFTER_CANCEL_SECONDS,
                                        [self = std::weak_ptr(self_)] {
                                            if (auto alive = self.lock())
                                                (*alive)->refreshAdwhirl();
                                        });
}

void ExtensionAdwhirl::alertViewDidDismissWithButtonIndex(dev::AlertView& alert, int) {
    if (!loadingAlert || &alert != loadingAlert.get())
        return;
    dev::log("alertView:didDismissWithButtonIndex");
    send("closingDialog");
    loadingAlert.reset();
    *loadingOnScreen_ = false;
}

void ExtensionAdwhirl::cancelNotification() {
    cancelLocalNotification();
}

}  // namespace ext::native

// The server's dialogs: popWindow's dispatcher of action words, the dialog road, the dialog alert
// and its answers.
#include "extension/native/Dialogs.h"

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
    // anchorNamed returns nothing for an empty or unknown title, so RemoveAds and ShowAds still
    // store an anchor.
    return anchorNamed(title).value_or(4);
}

// The reminder's action words and their repeat units, in the order they are tested.
struct NotifyWord {
    std::string_view word;
    dev::CalendarUnit unit;
};
// The table is compared whole-word, in order. Both "SetNotify" and "SetNotifyDay" give a daily
// repeat. Every hit schedules with the url argument and answers "SetNotify", whichever word
// matched.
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

// A text shorter than the prefix compares unequal and gives false; an empty prefix gives true.
bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

void openURL(const std::string& link) {
    dev::Application::shared().openURL(link);
}

}  // namespace

// Action words are tried in a fixed order, and a matched word acts and returns without touching
// the pending dialog. Unknown words, "rated" while appRated is false, and calls with no action all
// go on to the dialog road below.
void Dialogs::showDialog(const std::string& title, const std::string& content,
                         const std::string& ok, const std::string& cancel, const std::string& url,
                         const std::optional<std::string>& action) {
    dev::log("showDialog");
    if (action) {
        const std::string& word = *action;
        dev::log("action:" + word);
        if (word == "Dummy" ||
            takeStoreModeWord(word, state_.screen.deviceMemory.load(), state_.store.inAppMode)) {
            manager_.send("Dummy");
            return;
        }
        if (word == "Rate5Star") {
            state_.dialog.rate5Star = true;
            manager_.send("Rate5Star");
            return;
        }
        // "setFree" is consumed silently: no level is sent and no dialog is stored.
        if (word == "setFree")
            return;
        // One comparison sets the flag either way: true for "enableAd", false for "disableAd"; the
        // Request pair below works the same way.
        if (word == "enableAd" || word == "disableAd") {
            state_.banner.appEnableAdShow = word == "enableAd";
            return;
        }
        if (word == "enableAdRequest" || word == "disableAdRequest") {
            state_.banner.enableAdRequest = word == "enableAdRequest";
            return;
        }
        // RemoveAds hides before storing the title's anchor. ShowAds stores the anchor first, so
        // the show that follows uses the new position.
        if (word == "RemoveAds") {
            manager_.HideAdwhirl();
            state_.banner.adPosition = adPositionOf(title);
            return;
        }
        if (word == "ShowAds") {
            state_.banner.adPosition = adPositionOf(title);
            manager_.ShowAdwhirl();
            return;
        }
        for (const NotifyWord& notify : NOTIFY_WORDS) {
            if (word == notify.word) {
                registerLocalNotification(url, notify.unit);
                manager_.send("SetNotify");
                return;
            }
        }
        if (word == "CancelNotify") {
            cancelLocalNotification();
            manager_.send("CancelNotify");
            return;
        }
        if (word == "setShowMore" || word == "setShowInterstitial" || word == "showInterstitial") {
            manager_.send("Dummy");
            return;
        }
        // The sheet opens at a later tick, through later, and only if the manager still exists
        // then.
        if (word == "ShowMoreApps" || word == "ShowMoreAppsEx") {
            manager_.later([](ExtensionAdwhirl& self) { self.showMoreApps(); });
            return;
        }
        // While appRated is false, "rated" is not consumed here and ends up as the pending
        // dialog's action.
        if (word == "rated" && state_.dialog.appRated) {
            manager_.send("rated");
            return;
        }
    }

    // The dialog road.
    const bool storeLink = startsWith(url, "itms-apps://");
    dev::log(std::string("prefix itms-apps: ") + (storeLink ? "YES" : "NO"));
    // With the inner more-apps flag set, every link that is not a store link opens the sheet
    // instead. The texts are dropped and nothing is stored as pending.
    if (state_.store.bShowInnerMoreApps && !storeLink) {
        manager_.later([](ExtensionAdwhirl& self) { self.showMoreApps(); });
        return;
    }
    // One dialog at a time: a second one is dropped while the first waits or shows.
    if (state_.dialog.pendingUrl.get())
        return;
    if (action)
        state_.dialog.pendingAction.set(*action);
    // pendingUrl is the marker that showDialogAction, tryShowAppstore and the alert answers test.
    // An empty URL string still counts, since only an empty optional means no dialog.
    state_.dialog.pendingUrl.set(url);
    state_.dialog.pendingTitle.set(title);
    state_.dialog.pendingContent.set(content);
    state_.dialog.pendingOk.set(ok);
    state_.dialog.pendingCancel.set(cancel);
    // The alert or store page appears at a later tick, not inside this call.
    manager_.later([](ExtensionAdwhirl& self) { self.showDialogAction(); });
}

void Dialogs::showDialogAction() {
    // The pending dialog may be cleared between scheduling and this tick, by a cancel or by the
    // manager's destructor.
    if (!state_.dialog.pendingUrl.get())
        return;
    // Without a context the store page is not tried. When it opens, the texts are dropped and the
    // action is sent as a level. pendingUrl is cleared last, which ends the dialog.
    if (manager_.context() && tryShowAppstore()) {
        for (auto* text : {&state_.dialog.pendingTitle, &state_.dialog.pendingContent,
                           &state_.dialog.pendingOk, &state_.dialog.pendingCancel})
            text->set(std::nullopt);
        if (const auto action = state_.dialog.pendingAction.take())
            manager_.send(*action);
        state_.dialog.pendingUrl.set(std::nullopt);
        return;
    }
    // The alert takes the four texts out of the state, but pendingUrl and pendingAction stay set
    // until the answer. That is how alertViewClickedButtonAtIndex tells the dialog alert from the
    // rating alert.
    manager_.send("showingDialog");
    // The answer is read by index, cancel 0 and OK 1, so the cancel button is made even for an
    // empty cancel text.
    auto alert = std::make_shared<dev::AlertView>(
        state_.dialog.pendingTitle.take().value_or(""),
        state_.dialog.pendingContent.take().value_or(""), manager_.delegate(),
        state_.dialog.pendingCancel.take().value_or(""),
        std::vector<std::string>{state_.dialog.pendingOk.take().value_or("")});
    alert->show();
}

bool Dialogs::tryShowAppstore() {
    const auto link = state_.dialog.pendingUrl.get();
    // Only AUTO_SHOW_INAPP mode and an http or https link reach the store page without asking. Any
    // false result sends showDialogAction on to the alert.
    if (state_.store.inAppMode != AUTO_SHOW_INAPP || !link)
        return false;
    if (!startsWith(*link, "http"))
        return false;
    dev::log(*link);
    const auto action = state_.dialog.pendingAction.get();
    // An item-word action is passed to showAppInApp as the item id itself.
    if (action && isItemWord(*action))
        return manager_.showAppInApp(*action);
    // An optional compares equal to the literal only when it holds the string "appActive", so no
    // action gives false here.
    if (action == "appActive") {
        const auto id = cutItemId(*link);
        if (!id || !isDigits(*id))
            return false;
        if (!manager_.showAppInApp(*id))
            return false;
        // Opening the game's own item counts as having rated: the flag is set and the context
        // hears "haveDoRated".
        if (*id == GAME_STORE_ITEM_ID) {
            state_.dialog.appRated = true;
            manager_.send("haveDoRated");
        }
        return true;
    }
    return false;
}

void Dialogs::alertViewClickedButtonAtIndex(dev::AlertView& alert, int index) {
    // No pendingUrl means the clicked alert is treated as the rating alert; index 0 is its cancel
    // button.
    if (!state_.dialog.pendingUrl.get()) {
        // The rating alert.
        if (index == 0) {
            alertViewCancel(alert);
            return;
        }
        const std::string link = std::string("itms-apps://") + GAME_STORE_PAGE;
        dev::log("Game URL: " + link);
        state_.dialog.appRated = true;
        manager_.send("haveDoRated");
        manager_.send("closingDialog");
        openURL(link);
        return;
    }

    // The dialog alert.
    if (index == 0) {
        alertViewCancel(alert);
        return;
    }
    // take empties pendingUrl, so the dialog ends here and a later showDialog can store a new one.
    const std::string link = state_.dialog.pendingUrl.take().value_or("");
    const bool webLink = startsWith(link, "http");
    const bool storeLink = startsWith(link, "itms-apps");
    const auto action = state_.dialog.pendingAction.get();
    if (webLink || storeLink) {
        dev::log(link);
        // In CLICK_SHOW_INAPP mode, item words and http "appActive" links try the in-app page and
        // open the link when showAppInApp returns false. Every other web or store link is opened
        // directly.
        const bool clickShow = state_.store.inAppMode == CLICK_SHOW_INAPP;
        if (clickShow && action && isItemWord(*action)) {
            if (!manager_.showAppInApp(*action))
                openURL(link);
        } else if (clickShow && webLink && action == "appActive") {
            const auto id = cutItemId(link);
            if (!id || !isDigits(*id)) {
                // An id that is cut but is not all digits is logged before the link opens; a link
                // with no id opens without the log.
                if (id)
                    dev::log("Open AppStore by Safari - E!");
                openURL(link);
            } else {
                if (!manager_.showAppInApp(*id))
                    openURL(link);
                // The game's item counts as rated even when the in-app page failed and the link
                // was opened instead.
                if (*id == GAME_STORE_ITEM_ID) {
                    state_.dialog.appRated = true;
                    manager_.send("haveDoRated");
                }
            }
        } else {
            dev::log("Open AppStore by Safari - A!");
            openURL(link);
        }
        // Any itms-apps link counts as rated, whichever branch opened it.
        if (storeLink) {
            state_.dialog.appRated = true;
            manager_.send("haveDoRated");
        }
        // The level is the pending action, or "GIFT_1000_COINS" when there is none. Taking it also
        // clears the action for the next dialog.
        manager_.send(state_.dialog.pendingAction.take().value_or("GIFT_1000_COINS"));
    } else {
        // For links that are neither web nor store links, the URL itself is sent when no action is
        // pending.
        manager_.send(state_.dialog.pendingAction.take().value_or(link));
    }
    manager_.send("closingDialog");
}

void Dialogs::alertViewCancel(dev::AlertView& alert) {
    // A cancel of the loading alert is ignored, so it leaves the pending dialog untouched.
    if (&alert == manager_.loadingAlert.get())
        return;
    // The dialog is cleared first, then "closingDialog" is sent, then the pending action, if any.
    state_.dialog.pendingUrl.set(std::nullopt);
    manager_.send("closingDialog");
    if (const auto action = state_.dialog.pendingAction.take())
        manager_.send(*action);
    // The refresh holds only a weak handle, so it is skipped if the manager is destroyed within
    // the five seconds.
    dev::MainRunLoop::performAfterDelay(REFRESH_AFTER_CANCEL_SECONDS,
                                        [self = std::weak_ptr(manager_.self_)] {
                                            if (auto alive = self.lock())
                                                (*alive)->refreshAdwhirl();
                                        });
}

}  // namespace ext::native

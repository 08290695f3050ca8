// The manager's dialogs: popWindow's action words, the dialog road and the dialog alert's
// answers, the rating prompt, the reminder words, the loading alert and the in-app store page,
// all through the native functions on a started device, stepped on the runtime's clock.
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/app/Application.h"
#include "device/store/StoreItems.h"
#include "device/store/StoreProductViewController.h"
#include "device/ui/Image.h"
#include "device/ui/Label.h"
#include "device/ui/Screen.h"
#include "device/ui/Window.h"
#include "extension/native/DialogLinks.h"
#include "extension/native/ExtensionAdwhirl.h"
#include "extension/native/FlashSKStoreProductViewController.h"
#include "extension/native/GameStoreItem.h"
#include "extension/native/Reminder.h"
#include "runtime/events/StatusEvent.h"
#include "runtime/loop/FrameLoop.h"
#include "tests/extension_native/NativeFixture.h"

namespace native_test {
namespace {

using rt::Value;
using Strings = std::vector<std::string>;

constexpr std::uint32_t kEnter = 13;   // presses an alert's last button
constexpr std::uint32_t kEscape = 27;  // presses its cancel button

// The real manager, with the banner calls written down at the frame they happen.
struct WatchedManager : ext::native::ExtensionAdwhirl {
    using ExtensionAdwhirl::ExtensionAdwhirl;
    // Stays null until startWatched points it at the fixture's list, and note() records nothing
    // while it is null.
    Strings* banners = nullptr;
    // Both overrides only record the call, tagged with the runtime's current frame count (for
    // example "HideAdwhirl@16"), so tests can check in which frame the banners were touched.
    void HideAdwhirl() override { note("HideAdwhirl"); }
    void ShowAdwhirl() override { note("ShowAdwhirl"); }
    void note(const std::string& what) {
        if (banners)
            banners->push_back(what + "@" + std::to_string(rt::Runtime::current().frameCount()));
    }
};

class DialogsTest : public NativeTest {
  protected:
    // Starts a device of the profile as `adjust` changes it, with a watched manager in place of
    // the one the context made, and the dialogs switched on as "showPopWinApps" does.
    template <class Adjust>
    void startWatched(Adjust adjust) {
        // A store page latency of 0.5 seconds is 15 frames at the runtime's 30 frames a second.
        start("phone", [&](dev::DeviceProfile& p) {
            p.storePage.latencySeconds = 0.5;
            adjust(p);
        });
        native().store.bShowInnerMoreApps = false;
        // The replacement is built on the context of the manager that start made, so it reaches
        // the same script side. Moving it into managerInstance gives up the original.
        auto* made = dynamic_cast<ext::native::ExtensionAdwhirl*>(native().managerInstance.get());
        ASSERT_NE(made, nullptr);
        auto watched = std::make_unique<WatchedManager>(native(), made->context());
        watched->banners = &banners;
        manager = watched.get();
        native().managerInstance = std::move(watched);
        // Every status event's level is appended to heard in arrival order, and tests compare the
        // whole sequence.
        context->addEventListener(rt::StatusEvent::STATUS, rt::Listener([this](rt::Event& event) {
                                      heard.push_back(static_cast<rt::StatusEvent&>(event).level());
                                  }));
    }
    void startWatched() {
        startWatched([](dev::DeviceProfile&) {});
    }

    // Before each tick, outside work, such as the store page's waiting thread, is given up to a
    // minute to settle, so work from other threads lands before the frame runs.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime->settleOutsideWork(std::chrono::minutes(1));
            rt::FrameLoop(*runtime).tick();
        }
    }

    void popWindow(const std::string& title, const std::string& url,
                   const std::optional<std::string>& action = std::nullopt) {
        // Arguments go in this order: title, content, OK text, cancel text, link, then the
        // optional action word. Without a word only five arguments are passed.
        std::vector<Value> args = {Value(title), Value("Content"), Value("OK"), Value("Cancel"),
                                   Value(url)};
        if (action)
            args.emplace_back(*action);
        call("popWindow", args);
    }

    // The texts of every label in the alerts on screen, topmost alert last.
    static void collect(const dev::View& view, Strings& out) {
        // Walks the tree depth-first with each parent before its children, so texts come out in
        // view-tree order.
        if (const auto* label = dynamic_cast<const dev::Label*>(&view))
            out.push_back(label->text());
        for (const auto& sub : view.subviews())
            collect(*sub, out);
    }
    Strings alertTexts() const {
        Strings out;
        collect(dev::Screen::current().alertLayer(), out);
        return out;
    }
    std::size_t alertsShown() const {
        // Each alert on screen is one direct subview of the alert layer.
        return dev::Screen::current().alertLayer().subviews().size();
    }
    void press(std::uint32_t key) {
        dev::Screen::current().keyDown(key);
        step(10);  // the fade
    }
    std::shared_ptr<dev::ViewController> storePage() const {
        // The page counts as shown when it is presented over the key window's root controller, and
        // this returns null when nothing is presented.
        return dev::Window::key().rootViewController()->presentedViewController();
    }
    Strings opened() const { return dev::Application::shared().openedURLs(); }

    WatchedManager* manager = nullptr;
    Strings heard;
    Strings banners;
};

TEST(DialogLinks, ItemIdsAreCutAfterTheFirstIdUpToAQuestionMarkOrTheNextId) {
    using ext::native::cutItemId;
    const struct {
        std::string link;
        std::optional<std::string> id;
    } cases[] = {
        {"http://itunes.apple.com/app/id904418213?mt=8&uo=4", "904418213"},
        {"http://itunes.apple.com/app/id12id34", "12"},
        {"http://itunes.apple.com/app/id77", "77"},
        {"http://itunes.apple.com/app/id?mt=8", ""},
        {"http://hidden.example/app/id5", "den.example/app/"},
        {"http://itunes.apple.com/app/skarven", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutItemId(c.link), c.id) << c.link;
    EXPECT_TRUE(ext::native::isDigits(""));
    EXPECT_FALSE(ext::native::isDigits("12a"));
    // Four-character words pass when their first three characters are digits ("123x"). They fail
    // when a letter comes sooner ("12x4"), and three-character words fail.
    for (const auto& [word, item] : std::vector<std::pair<std::string, bool>>{
             {"1234", true}, {"123x", true}, {"123", false}, {"12x4", false}, {"appActive", false}})
        EXPECT_EQ(ext::native::isItemWord(word), item) << word;
}

TEST_F(DialogsTest, ActionWordsAreCarriedOutAtOnceWithTheirLevels) {
    startWatched([](dev::DeviceProfile& p) { p.memoryBytes = 350000001; });
    auto& state = native();
    const struct {
        std::string word;
        std::string title;
        Strings levels;
    } rows[] = {
        {"Dummy", "", {"Dummy"}},
        {"AUTO_SHOW_INAPP", "", {"Dummy"}},
        {"CLICK_SHOW_INAPP", "", {"Dummy"}},
        {"CLICK_JUMP", "", {"Dummy"}},
        {"Rate5Star", "", {"Rate5Star"}},
        {"setFree", "", {}},
        {"disableAd", "", {}},
        {"disableAdRequest", "", {}},
        {"RemoveAds", "TopOfNowhere", {}},
        {"ShowAds", "RightOfTop", {}},
        {"setShowMore", "", {"Dummy"}},
        {"setShowInterstitial", "", {"Dummy"}},
        {"showInterstitial", "", {"Dummy"}},
        {"ShowMoreApps", "", {"ShowMoreApps"}},
        // Not yet rated: the dialog road, where a web link opens the more-apps sheet instead.
        {"rated", "", {"ShowMoreApps"}},
    };
    // The inner sheet is turned on for the table, so that "rated", not yet rated, takes the dialog
    // road and sends "ShowMoreApps".
    state.store.bShowInnerMoreApps = true;
    Strings modes;
    for (const auto& row : rows) {
        heard.clear();
        // The title carries the banner position for RemoveAds and ShowAds.
        popWindow(row.title, "http://example.com/", row.word);
        // Two frames: one for the queued dialog's turn and one for its levels to reach the script
        // side.
        step(2);
        EXPECT_EQ(heard, row.levels) << row.word;
        modes.push_back(std::to_string(state.store.inAppMode.load()));
    }
    // AUTO_SHOW_INAPP sets 0, CLICK_SHOW_INAPP sets 1 and CLICK_JUMP sets 2. No later word changes
    // the mode, and every mode word answers with the "Dummy" level.
    EXPECT_EQ(modes,
              (Strings{"1", "0", "1", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2"}));
    EXPECT_TRUE(state.dialog.rate5Star);
    EXPECT_FALSE(state.banner.appEnableAdShow);
    EXPECT_FALSE(state.banner.enableAdRequest);
    // RemoveAds hid the banners and, naming no position, set the bottom centre; ShowAds set the
    // top right and then showed them.
    EXPECT_EQ(banners, (Strings{"HideAdwhirl@" + std::to_string(8 * 2), "ShowAdwhirl@18"}));
    EXPECT_EQ(state.banner.adPosition, 2);
    EXPECT_EQ(alertsShown(), 0u);
    EXPECT_FALSE(state.dialog.pendingUrl.get());

    // These two words restore their flags during the call itself, with no frame stepped.
    popWindow("", "", "enableAd");
    popWindow("", "", "enableAdRequest");
    EXPECT_TRUE(state.banner.appEnableAdShow);
    EXPECT_TRUE(state.banner.enableAdRequest);
    state.dialog.appRated = true;
    heard.clear();
    // Once appRated is set, "rated" is echoed back as its own level instead of taking the dialog
    // road.
    popWindow("", "", "rated");
    step(2);
    EXPECT_EQ(heard, Strings{"rated"});
}

TEST_F(DialogsTest, StoreModesNeedMoreThanTheMemoryThreshold) {
    // At exactly 350,000,000 bytes the store modes stay CLICK_JUMP, while the previous test's
    // 350,000,001 lets them change. The threshold must be strictly exceeded.
    startWatched([](dev::DeviceProfile& p) { p.memoryBytes = 350000000; });
    auto& state = native();
    EXPECT_EQ(state.store.inAppMode, ext::native::CLICK_JUMP);
    for (const char* word : {"AUTO_SHOW_INAPP", "CLICK_SHOW_INAPP"}) {
        heard.clear();
        popWindow("", "", word);
        step(2);
        EXPECT_EQ(state.store.inAppMode, ext::native::CLICK_JUMP) << word;
        EXPECT_EQ(heard, Strings{"Dummy"}) << word;
    }
}

TEST_F(DialogsTest, OneDialogAtATimeAndActionWordsStillWorkWhileItShows) {
    startWatched();
    auto& state = native();
    popWindow("Update", "itms-apps://itunes.apple.com/app/id700000001", "first");
    // popWindow only queues the dialog, and the alert appears on a later frame.
    EXPECT_EQ(alertsShown(), 0u) << "shown only once popWindow has returned";
    step(10);
    EXPECT_EQ(heard, Strings{"showingDialog"});
    // The labels run title, content, cancel text and then OK text, so the cancel label comes
    // before the OK label.
    EXPECT_EQ(alertTexts(), (Strings{"Update", "Content", "Cancel", "OK"}));

    heard.clear();
    // While an alert is up, further dialogs are not shown and send no level. Action words such as
    // Rate5Star are still handled.
    popWindow("Second", "itms-apps://itunes.apple.com/app/id700000002", "second");
    popWindow("Third", "http://example.com/");
    step(10);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(alertsShown(), 1u);
    popWindow("", "", "Rate5Star");
    step(2);
    EXPECT_EQ(heard, Strings{"Rate5Star"});
    EXPECT_TRUE(state.dialog.rate5Star);

    // The rating alert waits its turn too.
    heard.clear();
    EXPECT_FALSE(call("rateForGame").toBoolean());
    step(10);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(alertsShown(), 1u);
    // The first dialog's word is still pending, so the later popWindow calls did not overwrite it.
    EXPECT_EQ(state.dialog.pendingAction.get(), "first");
}

TEST_F(DialogsTest, WithTheInnerSheetOnlyAStoreLinkMakesADialog) {
    startWatched();
    auto& state = native();
    state.store.bShowInnerMoreApps = true;
    // With the inner sheet on, a web link neither becomes pending nor shows an alert, and the log
    // records that it lacks the store prefix.
    popWindow("Web", "http://example.com/");
    step(10);
    EXPECT_FALSE(state.dialog.pendingUrl.get());
    EXPECT_EQ(alertsShown(), 0u);
    EXPECT_TRUE(logged("prefix itms-apps: NO"));

    popWindow("Store", "itms-apps://itunes.apple.com/app/id700000001");
    // A store-scheme link becomes pending during the call itself, before any frame. It also sends
    // "ShowMoreApps" ahead of "showingDialog".
    EXPECT_EQ(state.dialog.pendingUrl.get(), "itms-apps://itunes.apple.com/app/id700000001");
    step(10);
    EXPECT_TRUE(logged("prefix itms-apps: YES"));
    EXPECT_EQ(alertTexts(), (Strings{"Store", "Content", "Cancel", "OK"}));
    EXPECT_EQ(heard, (Strings{"ShowMoreApps", "showingDialog"}));
}

TEST_F(DialogsTest, ModeZeroOpensTheStorePageOfAFiveDigitWordWithoutAnAlert) {
    startWatched();
    auto& state = native();
    state.store.inAppMode = ext::native::AUTO_SHOW_INAPP;
    // In mode 0, a five-digit word goes straight to the in-app store page. The word is sent as a
    // level, and only the loading alert is shown.
    popWindow("Get it", "http://example.com/app", "12345");
    step(2);  // the dialog's turn, then its levels reach the script side
    // The loading alert, not the dialog's alert; the word went out as a level.
    EXPECT_EQ(heard, (Strings{"showingDialog", "12345"}));
    EXPECT_EQ(alertTexts(), (Strings{"Loading the AppStore download page", "Continue"}));
    EXPECT_FALSE(state.dialog.pendingUrl.get());
    EXPECT_FALSE(state.dialog.pendingAction.get());
    EXPECT_TRUE(logged("appId:12345"));
    EXPECT_TRUE(logged("Open AppStore by In Apps!"));

    // Loaded after half a second; the loading alert fades; the page follows once the waiting
    // thread has seen it gone, within its one-second poll.
    step(28);
    EXPECT_TRUE(logged("loadingview: YES,result: YES"));
    EXPECT_EQ(alertsShown(), 0u);
    EXPECT_EQ(heard, (Strings{"showingDialog", "12345", "closingDialog"}));
    // The waiting thread polls once a second (30 frames), so 40 more frames are enough for it to
    // see the alert gone and present the page.
    step(40);
    auto page =
        std::dynamic_pointer_cast<ext::native::FlashSKStoreProductViewController>(storePage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->itemId(), "12345");
    EXPECT_FALSE(page->shouldAutorotate());
    EXPECT_FALSE(page->shouldAutorotateToInterfaceOrientation(3));
    EXPECT_EQ(page->supportedInterfaceOrientations(), 26u);
    EXPECT_EQ(heard, (Strings{"showingDialog", "12345", "closingDialog", "showingDialog"}));
    for (const char* line :
         {"CloseLoading()", "CloseLoading() loadingview == nil", "showAppStore()",
          "*********************Open AppStore A***********************"})
        EXPECT_TRUE(logged(line)) << line;

    // Done: the page slides away, the banners come back at once, the dialog is over.
    banners.clear();
    // done() brings both banner calls back within one frame. The page needs 15 more frames to
    // slide away, and since it was shown in-app no URL is opened.
    page->done();
    step(1);
    EXPECT_EQ(heard.back(), "closingDialog");
    EXPECT_EQ(banners.size(), 2u);
    step(15);
    EXPECT_EQ(storePage(), nullptr);
    EXPECT_TRUE(opened().empty());
}

TEST_F(DialogsTest, ConfirmingAStoreLinkWithoutAWordRatesAndGivesCoins) {
    startWatched();
    popWindow("Rate us", "itms-apps://itunes.apple.com/app/id700000001");
    step(10);
    press(kEnter);
    // With no action word, confirming a store link opens it, marks the app rated, and sends
    // haveDoRated and GIFT_1000_COINS between the showing and closing levels.
    EXPECT_EQ(opened(), Strings{"itms-apps://itunes.apple.com/app/id700000001"});
    EXPECT_TRUE(native().dialog.appRated);
    EXPECT_EQ(heard, (Strings{"showingDialog", "haveDoRated", "GIFT_1000_COINS", "closingDialog"}));
    EXPECT_TRUE(logged("Open AppStore by Safari - A!"));
    EXPECT_FALSE(native().dialog.pendingUrl.get());

    // Rated: the rating prompt answers true and shows nothing.
    heard.clear();
    // Once rated, rateForGame returns true and queues no alert.
    EXPECT_TRUE(call("rateForGame").toBoolean());
    step(10);
    EXPECT_EQ(alertsShown(), 0u);
    EXPECT_TRUE(heard.empty());
}

// The answer is read by index (cancel 0, OK 1), so an empty cancel text still holds index 0.
TEST_F(DialogsTest, ADialogWithAnEmptyCancelTextCanBeConfirmed) {
    startWatched();
    call("popWindow", {Value("Update"), Value("New levels"), Value("OK"), Value(""),
                       Value("itms-apps://itunes.apple.com/app/id700000001")});
    step(10);
    const auto alert =
        std::dynamic_pointer_cast<dev::View>(dev::Screen::current().alertLayer().subviews().at(0));
    ASSERT_NE(alert, nullptr);
    Strings texts;
    collect(*alert, texts);
    EXPECT_EQ(texts, (Strings{"Update", "New levels", "", "OK"}));
    // A tap on OK, where the screen shows it.
    const dev::View* ok = nullptr;
    // The finder keeps overwriting ok, so it ends with the last label reading "OK" in tree order.
    std::function<void(const dev::View&)> find = [&](const dev::View& view) {
        if (const auto* label = dynamic_cast<const dev::Label*>(&view);
            label && label->text() == "OK")
            ok = &view;
        for (const auto& sub : view.subviews())
            find(*sub);
    };
    find(*alert);
    ASSERT_NE(ok, nullptr);
    // The label's centre is converted up the view tree, so the pointer events land where the OK
    // button is drawn.
    const dev::Point at =
        ok->convertToAncestor({ok->bounds().midX(), ok->bounds().midY()}, nullptr);
    dev::Screen::current().pointerDown(at.x, at.y);
    dev::Screen::current().pointerUp(at.x, at.y);
    step(10);
    EXPECT_EQ(opened(), Strings{"itms-apps://itunes.apple.com/app/id700000001"});
    EXPECT_TRUE(native().dialog.appRated);
    EXPECT_EQ(heard, (Strings{"showingDialog", "haveDoRated", "GIFT_1000_COINS", "closingDialog"}));
}

TEST_F(DialogsTest, ConfirmingOtherLinksSendsTheWordOrTheLink) {
    startWatched();
    const struct {
        std::string url;
        std::optional<std::string> action;
        Strings levels;
        Strings opened;
    } cases[] = {
        {"weixin://open", std::nullopt, {"showingDialog", "weixin://open", "closingDialog"}, {}},
        {"", std::nullopt, {"showingDialog", "", "closingDialog"}, {}},
        {"weixin://open", "gift", {"showingDialog", "gift", "closingDialog"}, {}},
        {"http://example.com/",
         "bonus",
         {"showingDialog", "bonus", "closingDialog"},
         {"http://example.com/"}},
        // An "appActive" link without an id of digits goes to the browser.
        {"http://example.com/id12x",
         "appActive",
         {"showingDialog", "appActive", "closingDialog"},
         {"http://example.com/id12x"}},
    };
    for (const auto& c : cases) {
        heard.clear();
        // opened() accumulates across cases, so each case compares only the URLs it added.
        const auto before = opened().size();
        popWindow("Title", c.url, c.action);
        step(10);
        press(kEnter);
        EXPECT_EQ(heard, c.levels) << c.url;
        const Strings now = opened();
        EXPECT_EQ(Strings(now.begin() + static_cast<long>(before), now.end()), c.opened) << c.url;
    }
    EXPECT_TRUE(logged("Open AppStore by Safari - E!"));
    EXPECT_FALSE(native().dialog.appRated);
}

TEST_F(DialogsTest, CancellingSendsClosingThenTheWordAndRefreshesTheBannersFiveSecondsLater) {
    startWatched();
    for (const std::optional<std::string>& action :
         {std::optional<std::string>("later"), std::optional<std::string>()}) {
        heard.clear();
        banners.clear();
        popWindow("Title", "itms-apps://itunes.apple.com/app/id1", action);
        step(10);
        // The key is pressed without the helper's fade, and the frame is taken before stepping, so
        // the delay is measured from the cancel.
        dev::Screen::current().keyDown(kEscape);
        const auto at = runtime->frameCount();
        // Within one frame, cancelling sends "closingDialog" first and then the word, if there is
        // one, and clears both pending values.
        step(1);
        Strings levels = {"showingDialog", "closingDialog"};
        if (action)
            levels.push_back(*action);
        EXPECT_EQ(heard, levels);
        EXPECT_FALSE(native().dialog.pendingUrl.get());
        EXPECT_FALSE(native().dialog.pendingAction.get());
        // After 148 frames the banners are untouched. Both calls arrive together at frame at+150,
        // which is five seconds at 30 frames a second.
        step(148);
        EXPECT_TRUE(banners.empty());
        step(2);
        // Five seconds at 30 frames a second after the cancel (delayed calls run in the tick).
        const std::string frame = std::to_string(at + 150);
        EXPECT_EQ(banners, (Strings{"HideAdwhirl@" + frame, "ShowAdwhirl@" + frame}));
        EXPECT_TRUE(opened().empty());
    }
}

TEST_F(DialogsTest, TheRatingAlertSpeaksTheUsersLanguage) {
    const struct {
        Strings languages;
        bool fiveStars;
        Strings texts;
    } cases[] = {
        {{"zh-Hans"},
         true,
         {"好玩吗?", "如果您喜欢这个游戏\uFF0C请给它个五星吧!", "下次吧", "喜欢"}},
        {{"zh-Hans-CN"},
         false,
         {"好玩吗?", "如果您喜欢这个游戏\uFF0C请给它评价吧!", "下次吧", "喜欢"}},
        {{"zh-HK"}, true, {"好玩嗎?", "如果您喜歡這個遊戲\uFF0C請給它個五星吧!", "下次吧", "喜歡"}},
        {{"zh-TW"}, false, {"好玩嗎?", "如果您喜歡這個遊戲\uFF0C請給它評價吧!", "下次吧", "喜歡"}},
        {{"fr", "zh-Hans"},
         true,
         {"Having fun?", "loving this game? Please rate 5 star for it if you do.", "No", "Yes"}},
        {{},
         false,
         {"Having fun?", "loving this game? Please rate for it if you do.", "No", "Yes"}},
    };
    for (const auto& c : cases) {
        // Each case starts its own device and disposes of it at the end, so the next startWatched
        // builds a fresh runtime with the new languages.
        startWatched([&](dev::DeviceProfile& p) { p.languages = c.languages; });
        // rate5Star picks the message asking for five stars over the plain rating request. Only
        // the first language decides: "fr" ahead of "zh-Hans" gets the English texts.
        native().dialog.rate5Star = c.fiveStars;
        // When the app is not yet rated, rateForGame answers false and only queues the alert.
        EXPECT_FALSE(call("rateForGame").toBoolean());
        EXPECT_EQ(alertsShown(), 0u) << "shown once the call has returned";
        step(10);
        EXPECT_EQ(alertTexts(), c.texts);
        EXPECT_EQ(heard, Strings{"showingDialog"});
        press(kEscape);
        EXPECT_EQ(heard, (Strings{"showingDialog", "closingDialog"}));
        // Cancelling the rating alert leaves appRated false.
        EXPECT_FALSE(native().dialog.appRated);
        heard.clear();
        context->dispose();
        context.reset();
        runtime.reset();
    }
}

TEST_F(DialogsTest, ConfirmingTheRatingAlertOpensTheGamesStorePage) {
    startWatched();
    EXPECT_FALSE(call("rateForGame").toBoolean());
    step(10);
    press(kEnter);
    // Confirming the rating alert opens the game's own store page. It sends haveDoRated but,
    // unlike a confirmed store link, no coins, and later prompts answer true.
    const std::string link = std::string("itms-apps://") + ext::native::GAME_STORE_PAGE;
    EXPECT_EQ(opened(), Strings{link});
    EXPECT_TRUE(logged("Game URL: " + link));
    EXPECT_EQ(heard, (Strings{"showingDialog", "haveDoRated", "closingDialog"}));
    EXPECT_TRUE(call("rateForGame").toBoolean());
}

TEST_F(DialogsTest, ModeOneOpensTheGamesOwnItemFromAnAppActiveDialogAndRates) {
    startWatched([](dev::DeviceProfile& p) { p.languages = {"zh-TW"}; });
    const std::string link =
        std::string("http://itunes.apple.com/app/id") + ext::native::GAME_STORE_ITEM_ID + "?mt=8";
    // This link carries the game's own numeric id, so after confirming, the page loads in-app. The
    // loading alert adds a second "showingDialog" before haveDoRated, and no URL is opened.
    popWindow("Free", link, "appActive");
    step(10);
    press(kEnter);
    // The loading alert in traditional Chinese (its message is the simplified text).
    EXPECT_EQ(alertTexts(), (Strings{"正在加载AppStore下载页面", "繼續"}));
    EXPECT_EQ(heard, (Strings{"showingDialog", "showingDialog", "haveDoRated", "appActive",
                              "closingDialog"}));
    EXPECT_TRUE(native().dialog.appRated);
    EXPECT_TRUE(opened().empty());
    // 60 frames cover the load, the loading alert's fade and the waiting thread's poll.
    step(60);
    auto page = std::dynamic_pointer_cast<dev::StoreProductViewController>(storePage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->itemId(), ext::native::GAME_STORE_ITEM_ID);
    // The page shows the game's own icon, not a blank square.
    const dev::StoreItem* game = dev::StoreItems::current().find(page->itemId());
    ASSERT_NE(game, nullptr);
    const auto icon = dev::Image::decode(game->icon);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->pixelWidth(), 256);
}

TEST_F(DialogsTest, WithoutALoadingAlertTheLoadedPageIsPresentedAtOnce) {
    startWatched([](dev::DeviceProfile& p) { p.languages = {}; });
    // With showLoadingOff, no loading alert is shown, and the page is presented as soon as the
    // 15-frame load completes.
    native().dialog.showLoadingOff = true;
    popWindow("Get", "http://example.com/", "70000");
    step(10);
    press(kEnter);
    EXPECT_EQ(alertsShown(), 0u);
    step(16);
    EXPECT_TRUE(logged("loadingview: NO,result: YES"));
    EXPECT_TRUE(logged("**********************Open AppStore************************"));
    EXPECT_NE(storePage(), nullptr);
    EXPECT_EQ(heard, (Strings{"showingDialog", "70000", "closingDialog", "showingDialog"}));

    // In mode 0 the other switch governs, and the loading alert shows (texts without a language).
    storePage()->dismissViewController(false);
    native().store.inAppMode = ext::native::AUTO_SHOW_INAPP;
    // Called directly in mode 0, showAppInApp puts up the loading alert at once, despite
    // showLoadingOff.
    manager->showAppInApp("70001");
    EXPECT_EQ(alertTexts(), (Strings{"Loading the appstore download page", "Continue"}));
}

TEST_F(DialogsTest, AStorePageThatFailsOrIsMissingFallsBackToTheLink) {
    // With the store unreachable, the load fails and the error is logged. Both the dialog and the
    // loading alert close, which gives two showing and two closing levels, and no page remains.
    startWatched([](dev::DeviceProfile& p) { p.storePage.reachable = false; });
    popWindow("Get", "http://example.com/", "70000");
    step(10);
    press(kEnter);
    step(30);
    for (const char* line :
         {"loadingview: YES,result: NO",
          "#######################Error Start##########################",
          "Error Error Domain=SKErrorDomain Code=0 \"Cannot connect to iTunes Store\" with User "
          "Info {NSLocalizedDescription = Cannot connect to iTunes Store}.",
          "#######################Error End############################",
          "alertView:didDismissWithButtonIndex"})
        EXPECT_TRUE(logged(line)) << line;
    EXPECT_EQ(storePage(), nullptr);
    EXPECT_EQ(alertsShown(), 0u);
    EXPECT_EQ(heard, (Strings{"showingDialog", "showingDialog", "70000", "closingDialog",
                              "closingDialog"}));
    EXPECT_TRUE(opened().empty()) << "the load was started: the link is not opened";
    // The first device is fully released, so the next startWatched builds a new runtime with the
    // changed profile.
    context->dispose();
    context.reset();
    runtime.reset();

    // An older system has no store page: the link opens at once.
    startWatched([](dev::DeviceProfile& p) { p.storePage.productPage = false; });
    popWindow("Get", "http://example.com/", "70000");
    step(10);
    press(kEnter);
    EXPECT_TRUE(logged("Open AppStore by os version lower than 6.0!"));
    EXPECT_EQ(opened(), Strings{"http://example.com/"});
}

TEST_F(DialogsTest, TheLoadingButtonTakesTheAlertDownAndThePageStillFollows) {
    startWatched();
    // The loading alert is on screen as soon as the call returns, and its "showingDialog" level
    // arrives one frame later.
    manager->showAppInApp("70000");
    EXPECT_EQ(alertTexts(), (Strings{"Loading the AppStore download page", "Continue"}));
    step(1);
    EXPECT_EQ(heard, Strings{"showingDialog"});
    // The loading alert's only button acts as its cancel. It clears loadingAlertShown, yet the
    // page still appears within 10 frames.
    press(kEscape);  // "Continue"
    EXPECT_EQ(heard, (Strings{"showingDialog", "closingDialog"}));
    EXPECT_EQ(manager->loadingAlertShown(), nullptr);
    banners.clear();
    step(10);
    EXPECT_NE(storePage(), nullptr);
    // Unlike cancelling a dialog, this queues no banner refresh.
    EXPECT_TRUE(banners.empty()) << "the loading alert's button is no cancelled dialog";
}

TEST_F(DialogsTest, AManagerGoneWhileThePageWaitsForTheLoadingAlertLeavesNothingBehind) {
    startWatched();
    manager->showAppInApp("70000");
    step(20);  // loaded: the alert fades and a thread waits for it to go
    EXPECT_TRUE(logged("CloseLoading()"));
    // Dropping the manager while the waiting thread polls must stop the page. The thread logs that
    // the loading view is gone but never reaches showAppStore.
    native().managerInstance.reset();  // as the context finalizer does
    manager = nullptr;
    step(60);
    EXPECT_TRUE(logged("CloseLoading() loadingview == nil"));
    EXPECT_FALSE(logged("showAppStore()"));
    EXPECT_EQ(storePage(), nullptr);
    EXPECT_EQ(alertsShown(), 0u);
}

// Each reminder word schedules the url's text with its own repeat unit, in the platform's numbers.
TEST_F(DialogsTest, EveryReminderWordRepeatsByItsUnit) {
    startWatched();
    const struct {
        const char* word;
        int unit;
    } cases[] = {
        {"SetNotify", 16},
        {"SetNotifyOnce", 0},
        {"SetNotifySecond", 128},
        {"SetNotifyMinute", 64},
        {"SetNotifyHour", 32},
        {"SetNotifyDay", 16},
        {"SetNotifyMonth", 8},
        {"SetNotifyYear", 4},
        {"SetNotifyWeek", 256},
        {"SetNotifyWeekday", 512},
        {"SetNotifyWeekdayOrdinal", 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        heard.clear();
        // The url argument becomes the reminder text, and every word answers with the single level
        // "SetNotify".
        popWindow("", std::string("text of ") + c.word, c.word);
        step(2);
        EXPECT_EQ(heard, Strings{"SetNotify"});
        const auto reminders = dev::Application::shared().scheduledLocalNotifications();
        // Each word replaces the previous reminder, so exactly one stays scheduled.
        ASSERT_EQ(reminders.size(), 1u);
        EXPECT_EQ(reminders[0].alertBody, std::string("text of ") + c.word);
        EXPECT_EQ(static_cast<int>(reminders[0].repeatInterval), c.unit);
    }
}

TEST_F(DialogsTest, SetNotifyWeekIsReplacedByTheDailyReminderAtTheNextStart) {
    startWatched();
    popWindow("", "Come back for the weekly race!", "SetNotifyWeek");
    step(2);
    EXPECT_EQ(heard, Strings{"SetNotify"});
    auto reminders = dev::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].alertBody, "Come back for the weekly race!");
    EXPECT_EQ(reminders[0].repeatInterval, dev::CalendarUnit::Week);
    EXPECT_EQ(reminders[0].userInfo.at("id"), ext::native::REMINDER_TAG);
    const double now = std::chrono::duration<double>(runtime->date().time_since_epoch()).count();
    // The fire date is two days (172,800 seconds) after the runtime's current date. One second of
    // tolerance allows for the frames already stepped.
    EXPECT_NEAR(reminders[0].fireDate, now + 172800, 1);

    heard.clear();
    popWindow("", "", "CancelNotify");
    step(2);
    EXPECT_EQ(heard, Strings{"CancelNotify"});
    EXPECT_TRUE(dev::Application::shared().scheduledLocalNotifications().empty());
    // Scheduling happens during the call itself, with no frame stepped, and an empty url gives an
    // empty text.
    popWindow("", "", "SetNotifyWeek");
    EXPECT_EQ(dev::Application::shared().scheduledLocalNotifications().at(0).alertBody, "");

    context->dispose();
    context.reset();
    runtime.reset();
    // A fresh start replaces the weekly reminder with the default daily one.
    start();
    reminders = dev::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].alertBody, "Ready? May be more fun today\uFF5E\uFF5E\uFF5E");
    EXPECT_EQ(reminders[0].repeatInterval, dev::CalendarUnit::Day);
}

}  // namespace
}  // namespace native_test

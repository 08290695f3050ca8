// Alerts: the delegate hears a button in the platform's order, whichever way it was pressed,
// and nothing below an alert takes a tap or a key while it shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/ui/AlertView.h"
#include "device/ui/TapGestureRecognizer.h"
#include "tests/device/ScreenFixture.h"

namespace {

// Records each delegate callback as a line naming the call and the button index, so a test can
// compare the whole sequence and its order in one vector.
struct RecordingDelegate : dev::AlertViewDelegate {
    std::vector<std::string> log;
    void clickedButtonAtIndex(dev::AlertView&, int i) override {
        log.push_back("clicked " + std::to_string(i));
    }
    void willDismissWithButtonIndex(dev::AlertView&, int i) override {
        log.push_back("will " + std::to_string(i));
    }
    void didDismissWithButtonIndex(dev::AlertView&, int i) override {
        log.push_back("did " + std::to_string(i));
    }
    void alertViewCancel(dev::AlertView&) override { log.push_back("cancel"); }
};

class Alerts : public ScreenFixture {
  protected:
    // Builds an alert with "No" as the cancel button at index 0 and the given titles after it, all
    // reporting to the shared delegate_. It returns only after the fade-in, so the buttons are
    // ready to take taps.
    std::shared_ptr<dev::AlertView> show(std::vector<std::string> others = {"Yes"}) {
        auto alert = std::make_shared<dev::AlertView>("Having fun?", "Rate it?", delegate_, "No",
                                                      std::move(others));
        alert->show();
        tick(10);  // the fade-in is over
        return alert;
    }
    // Taps the button's centre and expects the screen to report that something took the tap.
    void tapButton(const dev::AlertView& alert, int index) {
        const dev::Point at = centreOf(*alert.buttonView(index));
        EXPECT_TRUE(tap(at.x, at.y));
    }

    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

TEST_F(Alerts, AButtonTapIsClickedThenWillDismissThenDidDismissAfterTheFade) {
    // The alert's shared_ptr lives only in the block below, so this weak pointer shows whether the
    // shown alert keeps itself alive.
    std::weak_ptr<dev::AlertView> weak;
    {
        auto alert = show();
        weak = alert;
        EXPECT_EQ(alert->numberOfButtons(), 2);
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        // Two buttons side by side, the cancel button on the left.
        EXPECT_LT(centreOf(*alert->buttonView(0)).x, centreOf(*alert->buttonView(1)).x);
        // A width of 270 centred at x 240 puts the panel's edges at 105 and 375.
        EXPECT_DOUBLE_EQ(alert->panel()->frame().size.width, 270);
        EXPECT_DOUBLE_EQ(alert->panel()->center().x, 240);
        tapButton(*alert, 1);
    }
    // Clicked and will-dismiss arrive at the tap itself; did-dismiss waits for the fade-out.
    EXPECT_EQ(delegate_->log, (std::vector<std::string>{"clicked 1", "will 1"}));
    ASSERT_FALSE(weak.expired()) << "a shown alert keeps itself alive";
    tick(10);
    EXPECT_EQ(delegate_->log, (std::vector<std::string>{"clicked 1", "will 1", "did 1"}));
    EXPECT_TRUE(weak.expired()) << "and lets itself go once dismissed";
    EXPECT_FALSE(tap(240, 160)) << "the screen is the game's again";
}

TEST_F(Alerts, DismissingInCodeSkipsClickedAndAnUnanimatedDismissalIsImmediate) {
    auto alert = show();
    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(delegate_->log, (std::vector<std::string>{"will 0", "did 0"}));
    EXPECT_FALSE(alert->visible());
    alert->dismissWithClickedButtonIndex(1, false);  // no second dismissal
    EXPECT_EQ(delegate_->log.size(), 2u);

    auto second = show();
    // cancel() reports alertViewCancel first, then dismisses through the cancel button, index 0.
    second->cancel();
    EXPECT_EQ(delegate_->log,
              (std::vector<std::string>{"will 0", "did 0", "cancel", "will 0", "did 0"}));
}

TEST_F(Alerts, EnterPressesTheLastButtonAndEscapeTheCancelButton) {
    struct Case {
        std::vector<std::string> others;
        std::uint32_t key;
        int pressed;
    };
    // The cancel button is at 0 and the other titles follow it. The last button's index therefore
    // equals the number of other titles: 1 with one title, 2 with two. Escape (27) always gives 0,
    // and Enter is 13.
    const std::vector<Case> cases = {
        {{"Yes"}, 13, 1},
        {{"Yes"}, 27, 0},
        {{"One", "Two"}, 13, 2},
        {{"One", "Two"}, 27, 0},
    };
    for (const Case& c : cases) {
        delegate_->log.clear();
        auto alert = show(c.others);
        EXPECT_TRUE(screen_.keyDown(c.key));
        tick(10);
        const std::string i = std::to_string(c.pressed);
        EXPECT_EQ(delegate_->log,
                  (std::vector<std::string>{"clicked " + i, "will " + i, "did " + i}))
            << "key " << c.key << " with " << c.others.size() + 1 << " buttons";
    }
    EXPECT_FALSE(screen_.keyDown(13)) << "without an alert keys are the game's";
}

TEST_F(Alerts, AnAlertIsModalOverEverythingAndStacksInColumnsBeyondTwoButtons) {
    int below = 0;
    auto view = std::make_shared<dev::View>(dev::makeRect(0, 0, 480, 320));
    view->addGestureRecognizer(
        std::make_shared<dev::TapGestureRecognizer>([&](dev::TapGestureRecognizer&) { ++below; }));
    root().addSubview(view);

    auto alert = show({"One", "Two"});
    // (5, 5) lies outside the panel, on the dimmed cover. The cover takes the tap, so the view
    // below never counts it.
    EXPECT_TRUE(tap(5, 5)) << "the dimmed screen takes the tap";
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(screen_.keyDown(65)) << "and every key";
    // A key with no button of its own is swallowed without reaching the delegate.
    EXPECT_TRUE(delegate_->log.empty());
    // One button a row, the others in order and the cancel button last.
    const double y0 = centreOf(*alert->buttonView(0)).y;
    const double y1 = centreOf(*alert->buttonView(1)).y;
    const double y2 = centreOf(*alert->buttonView(2)).y;
    EXPECT_LT(y1, y2);
    EXPECT_LT(y2, y0);
    EXPECT_DOUBLE_EQ(centreOf(*alert->buttonView(0)).x, 240);

    // A view added to the game's window after the alert still lies below it.
    int later = 0;
    auto late = std::make_shared<dev::View>(dev::makeRect(0, 0, 480, 320));
    late->addGestureRecognizer(
        std::make_shared<dev::TapGestureRecognizer>([&](dev::TapGestureRecognizer&) { ++later; }));
    root().addSubview(late);
    // Tapping the alert's button must not reach the later full-screen view. After the fade, the
    // same corner tap does reach it.
    tapButton(*alert, 2);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(delegate_->log.front(), "clicked 2");
    tick(10);
    EXPECT_TRUE(tap(5, 5));
    EXPECT_EQ(later, 1);
}

TEST_F(Alerts, LongTextsAreCutSoEveryButtonStaysOnTheScreen) {
    std::string words;
    // Builds exactly 10,000 characters of spaced words (2000 copies of "word "), against the
    // unbroken 10,000-letter strings used for the title and the button.
    while (words.size() < 10000)
        words += "word ";
    const struct {
        std::string title, message;
        std::vector<std::string> others;
    } cases[] = {
        {std::string(10000, 'W'), "Rate it?", {"Yes"}},
        {"Having fun?", words, {"Yes"}},
        {words, words, {"One", "Two", "Three"}},
        {"Having fun?", "Rate it?", {std::string(10000, 'B')}},
    };
    for (const auto& c : cases) {
        auto alert =
            std::make_shared<dev::AlertView>(c.title, c.message, delegate_, "No", c.others);
        alert->show();
        tick(10);
        EXPECT_EQ(alert->title(), c.title);  // the alert keeps its texts whole
        for (int i = 0; i < alert->numberOfButtons(); ++i) {
            const dev::Point at = centreOf(*alert->buttonView(i));
            // Each button is checked as 44 points tall around its centre, and that must fit within
            // the 320-point height.
            EXPECT_GE(at.y - 22, 0) << i;
            EXPECT_LE(at.y + 22, 320) << i;
        }
        tapButton(*alert, 0);
        tick(10);
    }
    // Each case taps button 0, the cancel button, and adds clicked, will and did: three log lines
    // per case.
    EXPECT_EQ(delegate_->log.size(), 3 * std::size(cases));
}

}  // namespace

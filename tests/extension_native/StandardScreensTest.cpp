/*
 * Drives the native extension's standard leaderboard and achievement screens on phone and pad
 * profiles. Each test starts a profile, calls an extension function by name, steps frames until
 * the screen shows, then taps Done through the button's own gesture recognizer and checks the
 * status levels dispatched on the context. The fixture collects every StatusEvent level in heard,
 * and shown finds the visible screen in two ways: through the phone presenter itself, or through
 * the key window's root view controller for the pad presenter.
 */
#include <memory>
#include <string>
#include <vector>

#include "device/gameservice/StandardScreens.h"
#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/Window.h"
#include "extension/native/BoardsController.h"
#include "runtime/events/StatusEvent.h"
#include "runtime/loop/FrameLoop.h"
#include "tests/extension_native/NativeFixture.h"

namespace native_test {
namespace {

using ext::native::BoardsController;
using ext::native::BoardsControllerPad;
using ext::native::BoardsControllerPhone;
using rt::Value;
using Strings = std::vector<std::string>;

class StandardScreensTest : public NativeTest {
  protected:
    // Listening follows start, because the context being listened to is made there.
    void startOn(const std::string& profile) {
        start(profile);
        listen();
    }
    void listen() {
        // Only the level of each status event is kept, in arrival order.
        context->addEventListener(rt::StatusEvent::STATUS, rt::Listener([this](rt::Event& event) {
                                      heard.push_back(static_cast<rt::StatusEvent&>(event).level());
                                  }));
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Before each frame, pending outside work may run for up to a minute, so screens
            // appear within a fixed number of steps.
            runtime->settleOutsideWork(std::chrono::minutes(1));
            rt::FrameLoop(*runtime).tick();
        }
    }
    // The screen shown now, wherever the presenter put it.
    std::shared_ptr<dev::ViewController> shown() {
        BoardsController* presenter = ext::native::boardsController(native());
        if (auto* phone = dynamic_cast<BoardsControllerPhone*>(presenter))
            return phone->presentedViewController();
        if (dynamic_cast<BoardsControllerPad*>(presenter))
            return dev::Window::key().rootViewController()->presentedViewController();
        // Any other presenter, or none, counts as nothing shown.
        return nullptr;
    }
    // Taps Done the way the user does.
    void tapDone() {
        auto screen = shown();
        ASSERT_NE(screen, nullptr);
        std::shared_ptr<dev::View> done;
        if (auto* board = dynamic_cast<dev::gamekit::LeaderboardViewController*>(screen.get()))
            done = board->doneButton();
        else if (auto* list = dynamic_cast<dev::gamekit::AchievementViewController*>(screen.get()))
            done = list->doneButton();
        ASSERT_NE(done, nullptr);
        // Firing the first recognizer is what a user's tap on Done does; the two frames after it
        // let the close finish and its status event arrive.
        done->gestureRecognizers().at(0)->tapped();
        step(2);
    }

    Strings heard;
};

TEST_F(StandardScreensTest, TheWeekViewShowsAndEachCloseSendsOneLevel) {
    startOn("phone");
    // The number 1 selects the week time scope, with no category.
    call("showStandardLeaderboardWithTimescope", {Value(1)});
    step(30);
    auto board = std::dynamic_pointer_cast<ext::native::FlashGKLeaderboardViewController>(shown());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->timeScope, dev::gamekit::TimeScope::Week);
    EXPECT_EQ(board->category, std::nullopt);
    // The profile's board, ranked over the week: the month-old score is out.
    EXPECT_EQ(board->rows(), (Strings{"1 Mika 184,250", "2 Søren 152,900", "3 Rider 120,400 *",
                                      "4 Ana 98,720", "5 Tomasz 45,300"}));
    // It never turns.
    EXPECT_FALSE(board->shouldAutorotate());
    EXPECT_FALSE(board->shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(board->shouldAutorotateToInterfaceOrientation(3));
    EXPECT_EQ(board->supportedInterfaceOrientations(), 26u);
    // Showing a screen dispatches nothing; only closing it sends a level.
    EXPECT_TRUE(heard.empty());

    tapDone();
    EXPECT_EQ(heard, Strings{"GameCenterViewRemoved"});
    EXPECT_EQ(shown(), nullptr);

    // The achievements keep the default rotation and close the same way.
    call("showStandardAchievements");
    step(30);
    auto list = std::dynamic_pointer_cast<dev::gamekit::AchievementViewController>(shown());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->shouldAutorotate());
    EXPECT_EQ(list->rows(), (Strings{"First Ride 0%", "Backflip 0%"}));
    tapDone();
    // The extra frames show that one close sends one level and no late duplicate follows.
    step(10);
    EXPECT_EQ(heard, (Strings{"GameCenterViewRemoved", "GameCenterViewRemoved"}));
}

TEST_F(StandardScreensTest, AnUnreadableArgumentShowsNothingAndMakesNoPresenter) {
    startOn("phone");
    // Each call gets an argument of the wrong type for its name, so nothing is shown and no
    // presenter is made.
    call("showStandardLeaderboardWithCategory", {Value(3)});
    call("showStandardLeaderboardWithTimescope", {Value("week")});
    call("showStandardLeaderboardWithCategoryAndTimescope", {Value("board")});
    step(30);
    EXPECT_EQ(ext::native::boardsController(native()), nullptr);
    EXPECT_TRUE(heard.empty());
}

TEST_F(StandardScreensTest, PhoneAndPadPresentTheirOwnWay) {
    // Phone: the presenter's own view is on the window while the screen shows.
    startOn("phone");
    call("showStandardLeaderboardWithCategory", {Value("com.mirel.tanq.board.Skarv")});
    BoardsController* first = ext::native::boardsController(native());
    auto* phone = dynamic_cast<BoardsControllerPhone*>(first);
    ASSERT_NE(phone, nullptr);
    // The phone presenter's own view sits on the key window while its screen is up and is taken
    // off once Done closes it.
    EXPECT_EQ(phone->view()->superview().get(), &dev::Window::key());
    step(30);
    tapDone();
    EXPECT_EQ(phone->view()->superview(), nullptr);
    // A second request uses the same presenter.
    call("showStandardLeaderboardWithCategoryAndTimescope",
         {Value("com.mirel.tanq.board.Skarv"), Value(0)});
    // The presenter is made once and reused for later requests.
    EXPECT_EQ(ext::native::boardsController(native()), first);
    step(30);
    tapDone();
    EXPECT_EQ(heard, (Strings{"GameCenterViewRemoved", "GameCenterViewRemoved"}));
    // TearDown is called here so the same test can start again on the pad profile; heard is a
    // fixture member, so it is cleared by hand.
    TearDown();

    // Pad: presented from the window's root view controller and held until closed.
    heard.clear();
    startOn("pad");
    call("showStandardLeaderboard");
    auto* pad = dynamic_cast<BoardsControllerPad*>(ext::native::boardsController(native()));
    ASSERT_NE(pad, nullptr);
    step(30);
    // The pad presenter holds the screen it presented until Done, then lets it go.
    EXPECT_EQ(pad->held(), dev::Window::key().rootViewController()->presentedViewController());
    EXPECT_NE(pad->held(), nullptr);
    tapDone();
    EXPECT_EQ(pad->held(), nullptr);
    EXPECT_EQ(dev::Window::key().rootViewController()->presentedViewController(), nullptr);
    EXPECT_EQ(heard, Strings{"GameCenterViewRemoved"});
}

// The presenter keeps the context it was made with; after the script side has made its context
// again, the level reaches the new one.
TEST_F(StandardScreensTest, AfterTheContextIsMadeAgainTheLevelReachesTheNewOne) {
    startOn("phone");
    call("showStandardAchievements");
    step(30);
    tapDone();
    // Disposing and reopening replaces the context; listen runs again because the old listener was
    // on the old context.
    context->dispose();
    open();
    heard.clear();
    listen();
    call("showStandardAchievements");
    step(30);
    tapDone();
    // Exactly one level reaches the new context.
    EXPECT_EQ(heard, Strings{"GameCenterViewRemoved"});
}

}  // namespace
}  // namespace native_test

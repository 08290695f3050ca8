// Taps that wait for a double tap to fail, and view animations, counted in frames of the
// runtime's clock (30 frames a second: a frame is 33.3 ms).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/View.h"
#include "tests/device/ScreenFixture.h"

namespace {

using dev::makeRect;

class Gestures : public ScreenFixture {
  protected:
    Gestures() {
        view_ = std::make_shared<dev::View>(makeRect(0, 0, 100, 100));
        single_ = std::make_shared<dev::TapGestureRecognizer>(
            [this](dev::TapGestureRecognizer&) { log_.push_back("single@" + frame()); });
        double_ = std::make_shared<dev::TapGestureRecognizer>(
            [this](dev::TapGestureRecognizer&) { log_.push_back("double@" + frame()); });
        double_->setNumberOfTapsRequired(2);
        single_->requireGestureRecognizerToFail(double_);
        // The waiting one is added first: the order on the view must not matter.
        view_->addGestureRecognizer(single_);
        view_->addGestureRecognizer(double_);
        root().addSubview(view_);
    }
    std::string frame() const { return std::to_string(runtime_.frameCount()); }

    std::shared_ptr<dev::View> view_;
    std::shared_ptr<dev::TapGestureRecognizer> single_;
    std::shared_ptr<dev::TapGestureRecognizer> double_;
    std::vector<std::string> log_;
};

TEST_F(Gestures, ASingleTapFiresOnlyOnceTheDoubleTapIntervalHasPassed) {
    tick();
    tap(50, 50);  // at frame 1, clock 33.3 ms; the double tap fails at 383.3 ms
    tick(9);      // frame 10: 333.3 ms
    EXPECT_TRUE(log_.empty());
    tick();  // frame 11: 366.7 ms
    EXPECT_TRUE(log_.empty());
    tick();  // frame 12: 400 ms
    EXPECT_EQ(log_, (std::vector<std::string>{"single@12"}));
    tick(30);
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(Gestures, TwoTapsInTimeAreADoubleTapAndNoSingle) {
    tick();
    tap(50, 50);
    tick(10);  // 333 ms after the first tap: still in time
    tap(50, 50);
    EXPECT_EQ(log_, (std::vector<std::string>{"double@11"}));
    tick(30);
    EXPECT_EQ(log_, (std::vector<std::string>{"double@11"}));

    // Then a lone tap is a single again, and two slow taps are two singles.
    tap(50, 50);
    tick(12);
    tap(50, 50);
    tick(12);
    EXPECT_EQ(log_, (std::vector<std::string>{"double@11", "single@52", "single@64"}));
}

TEST_F(Gestures, ATapThatMovesTooFarIsNoTap) {
    screen_.pointerDown(50, 50);
    screen_.pointerUp(50 + dev::Screen::kTouchSlop + 1, 50);
    tick(20);
    EXPECT_TRUE(log_.empty());
}

TEST_F(ScreenFixture, AnAnimationLandsOnItsLastFrameAndThenCallsItsCompletion) {
    auto view = std::make_shared<dev::View>(makeRect(0, 0, 100, 50));
    root().addSubview(view);
    std::vector<std::string> log;
    tick();  // clock 33.3 ms
    // 0.2 s of delay then 0.4 s: ends at 633.3 ms, in frame 19.
    dev::View::animate(
        0.4, 0.2, dev::AnimationCurve::Linear,
        [&] {
            view->setFrame(makeRect(300, 0, 100, 50));
            view->setAlpha(0);
        },
        [&](bool finished) {
            log.push_back((finished ? "finished@" : "stopped@") +
                          std::to_string(runtime_.frameCount()));
        });
    EXPECT_EQ(view->frame().origin.x, 0) << "nothing moves before the first frame";
    EXPECT_EQ(view->alpha(), 1);
    tick(6);  // frame 7, 200 ms in: the delay is over, the move has not begun
    EXPECT_DOUBLE_EQ(view->frame().origin.x, 0);
    tick(6);  // frame 13, 433.3 ms: half-way (linear)
    EXPECT_NEAR(view->frame().origin.x, 150, 1e-6);
    EXPECT_NEAR(view->alpha(), 0.5, 1e-6);
    tick(5);  // frame 18
    EXPECT_TRUE(log.empty());
    tick();  // frame 19
    EXPECT_EQ(view->frame(), makeRect(300, 0, 100, 50));
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"finished@19"}));
    tick(10);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ScreenFixture, AnAnimationOfNoDurationLandsAtOnceAndCompletesAtTheNextFrame) {
    auto view = std::make_shared<dev::View>(makeRect(0, 0, 10, 10));
    int completions = 0;
    dev::View::animate(
        0, [&] { view->setAlpha(0.25); }, [&](bool) { ++completions; });
    EXPECT_EQ(view->alpha(), 0.25);
    EXPECT_EQ(completions, 0);
    tick();
    EXPECT_EQ(completions, 1);
}

}  // namespace

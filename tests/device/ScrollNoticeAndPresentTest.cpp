// A paged scroll view swiped by touches, the screen's notice, and a presented controller, all on
// the runtime's clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/ui/PageControl.h"
#include "device/ui/ScrollView.h"
#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/ViewController.h"
#include "tests/device/ScreenFixture.h"

namespace {

using dev::makeRect;

// One page number is logged each time the scroll view reports it has stopped decelerating, so each
// swipe adds one entry, even when the page stays the same.
struct PageLog : dev::ScrollViewDelegate {
    std::vector<int> pages;
    void scrollViewDidEndDecelerating(dev::ScrollView& view) override {
        pages.push_back(view.currentPage());
    }
};

// The scroll view spans screen x 40 to 440 with 1200 points of content, which makes three pages of
// 400.
TEST_F(ScreenFixture, ASwipeSettlesOnTheNextPageAndAShortDragOnTheSameOne) {
    auto scroll = std::make_shared<dev::ScrollView>(makeRect(40, 20, 400, 200));
    scroll->setPagingEnabled(true);
    scroll->setContentSize({1200, 200});
    auto log = std::make_shared<PageLog>();
    scroll->setDelegate(log);
    int taps = 0;
    auto tile = std::make_shared<dev::View>(makeRect(0, 0, 1200, 200));
    tile->addGestureRecognizer(
        std::make_shared<dev::TapGestureRecognizer>([&](dev::TapGestureRecognizer&) { ++taps; }));
    scroll->addSubview(tile);
    root().addSubview(scroll);

    // The pointer-down must be taken by a view, or the swipe never reaches the scroll view. Ten
    // ticks at 30 frames a second give the slide a third of a second.
    auto swipe = [&](double fromX, double toX) {
        EXPECT_TRUE(screen_.pointerDown(fromX, 100));
        screen_.pointerMove((fromX + toX) / 2, 100);
        screen_.pointerUp(toX, 100);
        tick(10);  // the settling slide is over
    };
    // A 100-point drag is a quarter of the 400-point page, enough to settle on page 1 at offset
    // 400.
    swipe(400, 300);  // a quarter page left: on to page 1
    EXPECT_EQ(scroll->contentOffset().x, 400);
    swipe(300, 250);  // an eighth: back to where it was
    EXPECT_EQ(scroll->contentOffset().x, 400);
    // A 320-point drag to the right returns to page 0. The three 350-point drags to the left then
    // reach pages 1, 2 and 2.
    swipe(100, 420);  // right: page 0
    swipe(400, 50);
    swipe(400, 50);
    swipe(400, 50);  // no page beyond the last
    EXPECT_EQ(log->pages, (std::vector<int>{1, 1, 0, 1, 2, 2}));
    // The last page's offset is 1200 minus 400, so 800.
    EXPECT_EQ(scroll->contentOffset().x, 800);
    EXPECT_EQ(taps, 0) << "a drag is no tap";
    // After the drags, screen x 100 is content x 100 − 40 + 800 = 860, which is still inside the
    // 1200-wide tile.
    EXPECT_TRUE(tap(100, 100));
    EXPECT_EQ(taps, 1) << "but a tap inside reaches the content";

    dev::PageControl dots;
    // The page count is 1200 / 400 = 3, so 7 is clamped to the last index, 2.
    dots.setNumberOfPages(scroll->pageCount());
    dots.setCurrentPage(7);
    EXPECT_EQ(dots.currentPage(), 2) << "clamped to the pages there are";
}

TEST_F(ScreenFixture, ANoticeShowsForItsTimeOverEverythingAndTakesNoTaps) {
    // At 30 frames a second, 2 seconds is 60 ticks.
    screen_.showNotice("Opened http://example.invalid", 2);
    EXPECT_EQ(screen_.noticeText(), "Opened http://example.invalid");
    // The notice covers this point, yet the tap reports that no view took it.
    EXPECT_FALSE(tap(240, 280));
    tick(60);  // 2 s
    EXPECT_EQ(screen_.noticeText(), "Opened http://example.invalid");
    tick(10);  // and the fade
    // The text stays through the full 60 ticks and clears only once the fade within the next 10
    // ticks is done.
    EXPECT_EQ(screen_.noticeText(), "");
}

TEST_F(ScreenFixture, APresentedControllerSlidesUpOverTheScreenAndAwayAgain) {
    auto root = dev::Window::key().rootViewController();
    auto sheet = std::make_shared<dev::ViewController>();
    std::vector<std::string> log;
    root->presentViewController(sheet, true, [&] { log.push_back("presented"); });
    EXPECT_EQ(root->presentedViewController(), sheet);
    EXPECT_EQ(sheet->presentingViewController(), root);
    // The sheet starts at y = 320, the screen's height, which puts it just off the bottom edge.
    EXPECT_EQ(sheet->view()->frame().origin.y, 320) << "it starts below the screen";
    // After 9 ticks, 0.3 seconds, the slide is finished and the completion has already run.
    tick(9);  // 0.3 s
    EXPECT_EQ(sheet->view()->frame(), makeRect(0, 0, 480, 320));
    EXPECT_EQ(log, (std::vector<std::string>{"presented"}));

    sheet->dismissViewController(true, [&] { log.push_back("dismissed"); });
    // The presented link is cleared at once, before the slide away ends.
    EXPECT_EQ(root->presentedViewController(), nullptr);
    tick(9);
    EXPECT_EQ(log, (std::vector<std::string>{"presented", "dismissed"}));
    // Once the dismissal is over, the sheet's view has left the view tree.
    EXPECT_EQ(sheet->view()->superview(), nullptr);
}

}  // namespace

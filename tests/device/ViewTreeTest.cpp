// The view tree as the screen sees it: which view a touch goes to, how subviews follow their
// parent's size, and the order of subviews.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/ui/ImageView.h"
#include "device/ui/Label.h"
#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/View.h"
#include "tests/device/ScreenFixture.h"

namespace {

using dev::Autoresizing;
using dev::makeRect;

std::shared_ptr<dev::View> tappable(dev::Rect frame, int& taps) {
    auto view = std::make_shared<dev::View>(frame);
    view->addGestureRecognizer(std::make_shared<dev::TapGestureRecognizer>(
        [&taps](dev::TapGestureRecognizer&) { ++taps; }));
    return view;
}

using ViewTree = ScreenFixture;

TEST_F(ViewTree, TheTopmostViewThatTakesTouchesGetsTheTap) {
    int below = 0;
    int above = 0;
    auto lower = tappable(makeRect(10, 10, 100, 100), below);
    auto upper = tappable(makeRect(50, 50, 100, 100), above);
    root().addSubview(lower);
    root().addSubview(upper);

    EXPECT_TRUE(tap(60, 60));  // where both lie: the one added last is on top
    EXPECT_TRUE(tap(20, 20));  // only the lower one
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);

    root().bringSubviewToFront(lower);
    EXPECT_TRUE(tap(60, 60));
    EXPECT_EQ(below, 2);
    root().sendSubviewToBack(lower);
    EXPECT_TRUE(tap(60, 60));
    EXPECT_EQ(above, 2);
    EXPECT_FALSE(tap(300, 300)) << "nothing there: the tap is the stage's";
}

TEST_F(ViewTree, ViewsThatCannotTakeATapLetItThrough) {
    struct Case {
        std::string what;
        std::function<void(dev::View&)> change;
    };
    const std::vector<Case> cases = {
        {"hidden", [](dev::View& v) { v.setHidden(true); }},
        {"alpha 0", [](dev::View& v) { v.setAlpha(0); }},
        {"alpha 0.01", [](dev::View& v) { v.setAlpha(0.01); }},
        {"not interactive", [](dev::View& v) { v.setUserInteractionEnabled(false); }},
        {"no recognizer",
         [](dev::View& v) { v.removeGestureRecognizer(v.gestureRecognizers().front()); }},
    };
    for (const Case& c : cases) {
        int below = 0;
        int above = 0;
        auto lower = tappable(makeRect(0, 0, 200, 200), below);
        auto upper = tappable(makeRect(0, 0, 100, 100), above);
        root().addSubview(lower);
        root().addSubview(upper);
        c.change(*upper);
        EXPECT_TRUE(tap(50, 50)) << c.what;
        EXPECT_EQ(above, 0) << c.what;
        EXPECT_EQ(below, 1) << c.what << ": the view below gets it";
        lower->removeFromSuperview();
        upper->removeFromSuperview();
    }
}

TEST_F(ViewTree, ATapOnASubviewGoesThroughItsParentsOffsetAndAnInteractiveParentGate) {
    int taps = 0;
    auto parent = std::make_shared<dev::View>(makeRect(100, 50, 200, 100));
    auto child = tappable(makeRect(10, 10, 20, 20), taps);
    parent->addSubview(child);
    root().addSubview(parent);
    EXPECT_EQ(centreOf(*child).x, 120);
    EXPECT_EQ(centreOf(*child).y, 70);
    EXPECT_FALSE(tap(20, 20)) << "the child's frame in the screen's coordinates is empty";
    EXPECT_TRUE(tap(120, 70));
    EXPECT_EQ(taps, 1);

    // A label or image view (not interactive by default) shuts off what it holds.
    auto label = std::make_shared<dev::Label>(makeRect(300, 0, 100, 100));
    int labelTaps = 0;
    label->addSubview(tappable(makeRect(0, 0, 50, 50), labelTaps));
    root().addSubview(label);
    EXPECT_FALSE(tap(310, 10));
    label->setUserInteractionEnabled(true);
    EXPECT_TRUE(tap(310, 10));
    EXPECT_EQ(labelTaps, 1);

    // Outside its parent's bounds a subview is not hit, even where it is drawn.
    int outside = 0;
    parent->addSubview(tappable(makeRect(190, 90, 40, 40), outside));
    EXPECT_FALSE(tap(310, 160));
    EXPECT_EQ(outside, 0);
}

TEST_F(ViewTree, SubviewsFollowTheirParentsSizeByTheirMasks) {
    // The parent grows from 200 x 100 to 300 x 160; the child starts at (20, 10) 100 x 50,
    // leaving margins of 80 on the right and 40 below.
    using enum Autoresizing;
    struct Case {
        Autoresizing mask;
        dev::Rect expected;
    };
    const std::vector<Case> cases = {
        {None, makeRect(20, 10, 100, 50)},
        {FlexibleWidth, makeRect(20, 10, 200, 50)},
        {FlexibleLeftMargin, makeRect(120, 10, 100, 50)},
        {FlexibleRightMargin, makeRect(20, 10, 100, 50)},
        {FlexibleHeight, makeRect(20, 10, 100, 110)},
        {FlexibleTopMargin, makeRect(20, 70, 100, 50)},
        {FlexibleWidth | FlexibleHeight, makeRect(20, 10, 200, 110)},
        // Shared in proportion to the lengths: 20 : 80 of the 100 more, and 10 : 40 of 60.
        {FlexibleLeftMargin | FlexibleRightMargin, makeRect(40, 10, 100, 50)},
        {FlexibleTopMargin | FlexibleBottomMargin, makeRect(20, 22, 100, 50)},
        // 20 : 100 : 80 of the 100 more.
        {FlexibleLeftMargin | FlexibleWidth | FlexibleRightMargin, makeRect(30, 10, 150, 50)},
    };
    for (const Case& c : cases) {
        auto parent = std::make_shared<dev::View>(makeRect(0, 0, 200, 100));
        auto child = std::make_shared<dev::View>(makeRect(20, 10, 100, 50));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame(makeRect(0, 0, 300, 160));
        const dev::Rect got = child->frame();
        EXPECT_EQ(got, c.expected)
            << "mask " << static_cast<int>(c.mask) << ": got " << got.origin.x << ","
            << got.origin.y << " " << got.size.width << "x" << got.size.height;
    }
}

TEST_F(ViewTree, InsertingAndRemovingKeepsOneParentAndTheOrderAsked) {
    auto parent = std::make_shared<dev::View>();
    auto a = std::make_shared<dev::View>();
    auto b = std::make_shared<dev::View>();
    auto c = std::make_shared<dev::View>();
    parent->addSubview(a);
    parent->addSubview(b);
    parent->insertSubviewBelow(c, b);
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<dev::View>>{a, c, b}));
    parent->addSubview(a);  // adding again moves it to the front
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<dev::View>>{c, b, a}));

    auto other = std::make_shared<dev::View>();
    other->addSubview(b);  // moving to another parent leaves the first
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<dev::View>>{c, a}));
    EXPECT_EQ(b->superview(), other);
    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_TRUE(other->subviews().empty());

    c->setTag(7);
    EXPECT_EQ(parent->viewWithTag(7), c);
    EXPECT_EQ(parent->viewWithTag(8), nullptr);
}

}  // namespace

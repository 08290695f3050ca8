// The more-apps sheet on a started device: its layout on a phone and a pad, the catalogue filter,
// the shuffle, showing and dismissing, paging, and the taps.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "device/app/Application.h"
#include "device/core/DeviceLog.h"
#include "extension/native/JXActionSheetViewController.h"
#include "tests/extension_native/MoreAppsFixture.h"

namespace native_test {
namespace {

using ext::native::CATALOGUE_FALLBACK;
using ext::native::catalogueEntries;
using Strings = std::vector<std::string>;

struct LayoutCase {
    const char* profile;
    dev::Rect content;  // before the first show: below the screen
    dev::Rect scroll;
    dev::Rect close;
    int perLine;
    int perPage;
    int pages;  // for the whole catalogue
    double pageControlY;
    double cellSide;
    // Centres of the first icon, the last of the first row and the first of the second row.
    dev::Point first, endOfRow, secondRow;
    const char* sizeLine;
};

// Every figure of the sheet's layout on the 480 x 320 phone and the 1024 x 768 pad, with every
// app of the catalogue listed.
TEST_F(MoreAppsTest, LayoutOnThePhoneAndThePad) {
    const LayoutCase cases[] = {
        {"phone",
         dev::makeRect(0, 320, 480, 260),
         dev::makeRect(0, 0, 480, 208),
         dev::makeRect(8, 186, 32, 32),
         6,
         12,
         5,
         218,
         70,
         {46.666667, 45},
         {433.333333, 45},
         {46.666667, 125},
         "width:480, height:208"},
        {"pad",
         dev::makeRect(0, 768, 1024, 668),
         dev::makeRect(0, 0, 1024, 616),
         dev::makeRect(8, 594, 32, 32),
         6,
         24,
         3,
         626,
         140,
         {92, 80},
         {932, 80},
         {92, 230},
         "width:1024, height:616"},
    };
    // Each profile starts its own device, and the TearDown at the end of the loop clears it so the
    // next case starts fresh.
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.profile);
        startSheet(c.profile);
        native().store.showNativeMore = true;
        auto& s = sheet();
        // The sheet covers the whole screen. Its height is the content view's starting top, which
        // equals the screen height, so the phone's is 480 x 320.
        EXPECT_EQ(s.frame(), dev::makeRect(0, 0, c.content.size.width, c.content.minY()));
        EXPECT_EQ(s.contentView()->frame(), c.content);
        EXPECT_EQ(s.scrollView()->frame(), c.scroll);
        EXPECT_EQ(s.close_btn()->frame(), c.close);
        EXPECT_EQ(s.itemCountforOneLine(), c.perLine);
        // The white background is inset 8 points left, top and right: on the phone 480 - 16 = 464
        // wide and 208 high, level with the scroll view's bottom.
        EXPECT_EQ(s.scrollBG()->frame(),
                  dev::makeRect(8, 8, c.scroll.size.width - 16, c.scroll.size.height));
        // Before any data is loaded, the page control sits just below the scroll view. Its frame
        // after reloadData is checked separately below.
        EXPECT_EQ(s.pageControl()->frame().minY(), c.scroll.size.height);
        EXPECT_DOUBLE_EQ(s.backgroundMask()->alpha(), 0.6);

        // With the switch on and no app installed, every catalogue entry is listed. reloadData
        // answers the count, which is MORE_APPS_ITEMS here.
        ASSERT_EQ(s.reloadData(), ext::native::MORE_APPS_ITEMS);
        EXPECT_TRUE(logged(c.sizeLine));
        // After loading, the dots sit 10 points below the scroll view: 208 + 10 = 218 on the phone
        // and 616 + 10 = 626 on the pad.
        EXPECT_EQ(s.pageControl()->frame(),
                  dev::makeRect(0, c.pageControlY, c.scroll.size.width, 20));
        // Pages round up: 53 entries at 12 per page fill 5 pages on the phone, and at 24 per page
        // fill 3 on the pad.
        EXPECT_EQ(s.pageControl()->numberOfPages(), c.pages);
        // The scroll content is one content width per page, for example 480 x 5 = 2400 by 208 on
        // the phone.
        EXPECT_EQ(s.scrollView()->contentSize(),
                  (dev::Size{c.content.size.width * c.pages, c.scroll.size.height}));
        const auto& cells = manager().cells();
        // cells() is in listing order, so index k is the k-th listed app.
        const auto centre = [&](int k) { return cells[static_cast<std::size_t>(k)]->center(); };
        // A column is half-stepped: phone 464 / 12 + 8 = 46.67 for the first and 8 + 464 x 11 / 12
        // = 433.33 for the last of six. Pad 1008 / 12 + 8 = 92.
        EXPECT_NEAR(centre(0).x, c.first.x, 1e-4);
        EXPECT_DOUBLE_EQ(centre(0).y, c.first.y);
        EXPECT_NEAR(centre(c.perLine - 1).x, c.endOfRow.x, 1e-4);
        EXPECT_DOUBLE_EQ(centre(c.perLine - 1).y, c.endOfRow.y);
        // Rows are 80 points apart on the phone (45 to 125) and 150 on the pad (80 to 230).
        EXPECT_NEAR(centre(c.perLine).x, c.secondRow.x, 1e-4);
        EXPECT_DOUBLE_EQ(centre(c.perLine).y, c.secondRow.y);
        // The next page starts again at the top left, one content width on.
        EXPECT_NEAR(centre(c.perPage).x, c.first.x + c.content.size.width, 1e-4);
        EXPECT_DOUBLE_EQ(centre(c.perPage).y, c.first.y);
        EXPECT_EQ(cells[0]->frame().size, (dev::Size{c.cellSide, c.cellSide}));
        // The close button stays where it was made.
        EXPECT_EQ(s.close_btn()->frame(), c.close);

        // Showing slides the content view up; settle() gives the animation the frames to finish.
        s.show();
        settle();
        EXPECT_EQ(s.contentView()->frame().minY(), 10);
        // The shown content view ends 50 points above the screen's bottom on the phone (320 - 50 =
        // 270) and 90 points above it on the pad (768 - 90 = 678).
        EXPECT_EQ(s.contentView()->frame().maxY(), c.content.minY() - (c.cellSide == 70 ? 50 : 90));
        TearDown();
    }
}

// Exact equality here: the single-precision rounding of 464 / 12 shows in the last bits, so
// computing it wholly in double would fail.
TEST_F(MoreAppsTest, TheFirstColumnCentreIsWorkedOutInSinglePrecision) {
    startSheet();
    native().store.showNativeMore = true;
    sheet().reloadData();
    // (464 x 1) / 12 rounded to a float, then 8 added in double.
    EXPECT_EQ(manager().cells()[0]->center().x, static_cast<double>(464.0f / 12.0f) + 8);
}

TEST_F(MoreAppsTest, AScreenOfTheLargestSizeLaysTheSheetOutOnOnePage) {
    // Both screen sides are set to the largest int; the layout must still give finite centres.
    startSheet("phone", [](dev::DeviceProfile& p) {
        p.screenWidthPoints = p.screenHeightPoints = std::numeric_limits<int>::max();
    });
    native().store.showNativeMore = true;
    const int listed = sheet().reloadData();
    // More than one cell is needed for the ordering check below to mean anything.
    ASSERT_GT(listed, 1);
    EXPECT_EQ(sheet().pageControl()->numberOfPages(), 1);
    double lastX = 0;
    for (const auto& cell : manager().cells()) {
        EXPECT_TRUE(std::isfinite(cell->center().x) && std::isfinite(cell->center().y));
        // Every x is larger than the one before, so all cells share one row on one page.
        EXPECT_GT(cell->center().x, lastX);  // one row, left to right
        lastX = cell->center().x;
    }
}

TEST_F(MoreAppsTest, ASingleEntryGivesOnePageAndHidesThePageControl) {
    // The switch is left at its starting value, so the filter lists only the fallback entry.
    startSheet();
    ASSERT_EQ(sheet().reloadData(), 1);
    EXPECT_EQ(listed(), std::vector<int>{CATALOGUE_FALLBACK});
    const auto& dots = *sheet().pageControl();
    EXPECT_EQ(dots.numberOfPages(), 1);
    EXPECT_TRUE(dots.hidesForSinglePage());
    // One page: the content size equals the phone's scroll view, 480 x 208.
    EXPECT_EQ(sheet().scrollView()->contentSize(), (dev::Size{480, 208}));
}

// One catalogue filter scenario: the switch, what is installed, and what must be listed.
struct FilterCase {
    const char* name;
    bool showNativeMore;
    std::vector<int> installed;  // catalogue indexes whose apps are on the device
    std::vector<int> expected;   // sorted; empty: every index not installed
    bool lastOneLine;            // "the last one, we let it show.": nothing listed before it
};

TEST_F(MoreAppsTest, TheCatalogueFilter) {
    // Indexes 0 up to CATALOGUE_FALLBACK - 1; everything then adds the fallback itself.
    std::vector<int> allButFallback(CATALOGUE_FALLBACK);
    std::iota(allButFallback.begin(), allButFallback.end(), 0);
    std::vector<int> everything = allButFallback;
    everything.push_back(CATALOGUE_FALLBACK);
    // With the switch off, only the fallback is listed, even when it is installed. With every app
    // installed, the fallback is kept as the last one. Installed with others, it is dropped like
    // any other.
    const FilterCase cases[] = {
        {"switch off, nothing installed", false, {}, {CATALOGUE_FALLBACK}, true},
        {"switch off, the fallback installed",
         false,
         {CATALOGUE_FALLBACK, 3},
         {CATALOGUE_FALLBACK},
         true},
        {"switch on, nothing installed", true, {}, {}, false},
        {"switch on, every app installed", true, everything, {CATALOGUE_FALLBACK}, true},
        {"switch on, some installed", true, {0, 7, 51}, {}, false},
        {"switch on, the fallback among the installed", true, {2, CATALOGUE_FALLBACK}, {}, false},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An installed app is modelled by the profile answering to that entry's URL scheme name.
        startSheet("phone", [&](dev::DeviceProfile& profile) {
            for (int i : c.installed)
                profile.installedSchemes.push_back(schemeName(i));
        });
        native().store.showNativeMore = c.showNativeMore;
        // A marker line, so logFrom keeps only this case's log lines.
        dev::log("filter: " + std::string(c.name));
        manager().reloadMoreApps();
        std::vector<int> got = listed();
        // The listing is shuffled, so both sides are compared sorted.
        std::sort(got.begin(), got.end());
        std::vector<int> expected = c.expected;
        if (expected.empty()) {
            for (int i : everything) {
                if (std::find(c.installed.begin(), c.installed.end(), i) == c.installed.end())
                    expected.push_back(i);
            }
        }
        EXPECT_EQ(got, expected);
        // itemCount must agree with the listed indexes.
        EXPECT_EQ(native().store.itemCount, static_cast<int>(expected.size()));
        const auto lines = logFrom("filter: " + std::string(c.name));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "the last one, we let it show."),
                  c.lastOneLine ? 1 : 0);
        TearDown();
    }
}

// startSheet fixes the shuffle clock at 1800000000 seconds, so the order is repeatable.
TEST_F(MoreAppsTest, TheShuffleIsSeededByTheTimeInSeconds) {
    startSheet();
    native().store.showNativeMore = true;
    manager().reloadMoreApps();
    const std::vector<int> first = listed();
    manager().reloadMoreApps();
    EXPECT_EQ(listed(), first);  // the same second: the same order
    // One second later gives a different seed and, here, a different order.
    manager().setShuffleClock([] { return 1800000001; });
    manager().reloadMoreApps();
    const std::vector<int> next = listed();
    EXPECT_NE(next, first);
    std::vector<int> sorted = next;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(ext::native::MORE_APPS_ITEMS);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);  // a permutation: nothing lost, nothing twice

    // Only element 0 is swapped, len + 1 times: nothing to do for an empty list.
    int one[] = {42};
    manager().shuffle(one, 0);
    EXPECT_EQ(one[0], 42);
}

// Covers the show path's log and status event, then a double tap and a single tap on the close
// button.
TEST_F(MoreAppsTest, ShowSlidesUpAndADoubleTapOnCloseDismissesOnce) {
    startSheet();
    manager().showMoreApps();
    EXPECT_TRUE(sheetOnScreen());
    EXPECT_TRUE(sheet().showing());
    EXPECT_TRUE(sheet().showing());
    step(1);
    // The status event reaches the listener only once a frame has run.
    EXPECT_EQ(heard, Strings{"ShowMoreApps"});
    // Still sliding: halfway up at most.
    EXPECT_GT(sheet().contentView()->frame().minY(), 10);
    settle();
    EXPECT_EQ(sheet().contentView()->frame().minY(), 10);
    EXPECT_EQ(logFrom("show()"),
              (Strings{"show()", "the last one, we let it show.", "reloadData()",
                       "width:480, height:208", "reloadData() 1", "reloadData() 2",
                       "reloadData() done.", "show() done.", "show() finished."}));

    // Two taps back to back count as one double tap. The checks below show one close handling and
    // no single click.
    tap(*sheet().close_btn());
    tap(*sheet().close_btn());
    EXPECT_FALSE(sheet().showing());
    EXPECT_TRUE(sheetOnScreen());  // until the slide down has ended
    settle();
    EXPECT_FALSE(sheetOnScreen());
    EXPECT_TRUE(sheet().hidden());
    EXPECT_DOUBLE_EQ(sheet().backgroundMask()->alpha(), 0);
    // Dismissed, the content view rests at 330, ten points lower than its first place at 320.
    EXPECT_EQ(sheet().contentView()->frame().minY(), 330);
    EXPECT_EQ(logFrom("double clicked."),
              (Strings{"double clicked.", "handleCloseEvent()", "dismiss()", "dismiss() done.",
                       "dismiss() completion.", "dismiss() finished."}));
    const auto lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "handleCloseEvent()"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "single clicked."), 0);

    // Shown again: the mask darkens again, and a single tap closes it once the double tap is
    // no longer possible.
    manager().showMoreApps();
    settle();
    EXPECT_DOUBLE_EQ(sheet().backgroundMask()->alpha(), 0.6);
    EXPECT_FALSE(sheet().hidden());
    tap(*sheet().close_btn());
    // A single tap does not close at once: the sheet stays showing until the double-tap chance has
    // passed, here by the end of settle().
    EXPECT_TRUE(sheet().showing());
    settle();
    EXPECT_FALSE(sheet().showing());
    EXPECT_TRUE(logged("single clicked."));
}

// Every showMoreApps builds fresh cells; the old ones leave the view tree.
TEST_F(MoreAppsTest, EachOpeningMakesNewCellsAndDropsTheOldOnes) {
    startSheet();
    native().store.showNativeMore = true;
    manager().showMoreApps();
    settle();
    const auto old = manager().cells()[0];
    sheet().dismiss();
    settle();
    manager().showMoreApps();
    settle();
    EXPECT_NE(manager().cells()[0], old);
    EXPECT_EQ(old->superview(), nullptr);
    // Only the new cells are in the scroll view: one per listed item.
    EXPECT_EQ(sheet().scrollView()->subviews().size(),
              static_cast<std::size_t>(ext::native::MORE_APPS_ITEMS));
}

TEST_F(MoreAppsTest, NothingListedShowsNothing) {
    startSheet();
    // With nothing listed, showMoreApps adds nothing to the screen and sends no status event.
    native().store.itemCount = 0;
    manager().showMoreApps();
    step(2);
    EXPECT_FALSE(sheetOnScreen());
    EXPECT_TRUE(heard.empty());
}

TEST_F(MoreAppsTest, PagingByDragAndByThePageControl) {
    startSheet();
    native().store.showNativeMore = true;
    manager().showMoreApps();
    settle();
    auto& screen = dev::Screen::current();
    // A drag from x 400 to 200 on the grid moves one page, to offset 480.
    screen.pointerDown(400, 100);
    screen.pointerMove(300, 100);
    screen.pointerUp(200, 100);
    settle();
    EXPECT_EQ(sheet().scrollView()->contentOffset(), (dev::Point{480, 0}));
    EXPECT_EQ(sheet().pageControl()->currentPage(), 1);

    // A tap right of the dots' middle goes one page on, left of it one back.
    const auto& dots = *sheet().pageControl();
    // The 480-wide control's middle is at 240: x 400 is right of it and goes to page 2 (offset
    // 960), and x 80 is left of it and goes back to page 1.
    const dev::Point right = dots.convertToAncestor({400, 10}, nullptr);
    screen.pointerDown(right.x, right.y);
    screen.pointerUp(right.x, right.y);
    EXPECT_EQ(sheet().scrollView()->contentOffset(), (dev::Point{960, 0}));
    EXPECT_EQ(dots.currentPage(), 2);
    const dev::Point left = dots.convertToAncestor({80, 10}, nullptr);
    screen.pointerDown(left.x, left.y);
    screen.pointerUp(left.x, left.y);
    EXPECT_EQ(sheet().scrollView()->contentOffset(), (dev::Point{480, 0}));
    EXPECT_EQ(dots.currentPage(), 1);
}

TEST_F(MoreAppsTest, ATapOnAnIconInEachStoreMode) {
    // Modes 0 and 1 load the app's in-app store page; mode 2 opens its link.
    for (const int mode :
         {ext::native::AUTO_SHOW_INAPP, ext::native::CLICK_SHOW_INAPP, ext::native::CLICK_JUMP}) {
        SCOPED_TRACE(mode);
        startSheet();
        native().store.showNativeMore = true;
        native().store.inAppMode = mode;
        manager().showMoreApps();
        settle();
        // The second cell; its index() is its catalogue entry, which depends on the fixed shuffle.
        const auto cell = manager().cells()[1];
        const int entry = cell->index();
        const auto& app = catalogueEntries()[static_cast<std::size_t>(entry)];
        tap(*cell);
        EXPECT_TRUE(logged("tap on " + std::to_string(entry)));
        // The two in-app modes log the entry's appId and open no URL; jump mode opens the entry's
        // url. All three modes dismiss the sheet.
        const bool storePage = mode != ext::native::CLICK_JUMP;
        if (storePage) {
            EXPECT_TRUE(logged("appId:" + std::string(app.id)));
        }
        EXPECT_EQ(dev::Application::shared().openedURLs(),
                  storePage ? Strings{} : Strings{std::string(app.url)});
        EXPECT_FALSE(sheet().showing());
        settle();
        EXPECT_FALSE(sheetOnScreen());
        TearDown();
    }
}

TEST_F(MoreAppsTest, TitlesFollowTheLanguage) {
    // Each profile's language picks one title field through a pointer to member.
    const std::pair<const char*, std::string_view ext::native::CatalogueEntry::*> cases[] = {
        {"phone", &ext::native::CatalogueEntry::titleEn},
        {"zh-hans", &ext::native::CatalogueEntry::titleCn},
        {"zh-tw", &ext::native::CatalogueEntry::titleHk},
    };
    for (const auto& [profile, title] : cases) {
        SCOPED_TRACE(profile);
        startSheet(profile);
        // The switch is off, so the first cell is the fallback entry.
        sheet().reloadData();
        const auto& cell = *manager().cells()[0];
        EXPECT_EQ(cell.titleLabel()->text(), catalogueEntries()[CATALOGUE_FALLBACK].*title);
        EXPECT_EQ(cell.index(), CATALOGUE_FALLBACK);
        ASSERT_TRUE(cell.iconView()->image().has_value());
        EXPECT_EQ(cell.iconView()->image()->pixelWidth(), 256);
        TearDown();
    }
}

TEST_F(MoreAppsTest, TheSheetGoesWithTheManager) {
    startSheet();
    manager().showMoreApps();
    settle();
    std::weak_ptr<ext::native::JXActionSheet> weak = manager().sheet();
    // Disposing and dropping the context releases the manager. The sheet goes with it, leaves the
    // root view and logs both dealloc lines.
    context->dispose();
    context.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(root().subviews().size(), 0u);
    EXPECT_TRUE(logged("JXActionSheet dealloc()"));
    EXPECT_TRUE(logged("JXActionSheet dealloc() done."));
}

TEST_F(MoreAppsTest, NoneOfTheSheetsViewsRotate) {
    startSheet();
    sheet().reloadData();
    // Building the controller calls show() on its own sheet, which logs that nothing is there and
    // stays off the root view.
    ext::native::JXActionSheetViewController controller;
    // Its bare sheet has no data source, so nothing to show.
    EXPECT_EQ(logFrom("show()"), (Strings{"show()", "no native more apps to show."}));
    EXPECT_FALSE(controller.sheet()->isDescendantOf(root()));
    const auto& cell = *manager().cells()[0];
    EXPECT_FALSE(sheet().shouldAutorotate() || cell.shouldAutorotate() ||
                 controller.shouldAutorotate());
    // The sheet, a cell and the controller each refuse autorotation in orientations 1 to 4.
    for (int orientation = 1; orientation <= 4; ++orientation) {
        EXPECT_FALSE(sheet().shouldAutorotateToInterfaceOrientation(orientation));
        EXPECT_FALSE(cell.shouldAutorotateToInterfaceOrientation(orientation));
        EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation(orientation));
    }
    // All three report the same supported-orientations mask.
    EXPECT_EQ(sheet().supportedInterfaceOrientations(), 26u);
    EXPECT_EQ(cell.supportedInterfaceOrientations(), 26u);
    EXPECT_EQ(controller.supportedInterfaceOrientations(), 26u);
}

}  // namespace
}  // namespace native_test

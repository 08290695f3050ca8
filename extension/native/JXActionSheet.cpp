/*
 * Builds and drives the more-apps sheet: a full-screen view holding a dimming mask and a content
 * view that carries a paging scroll view of icon cells, a white panel behind it, page dots and a
 * close button. initWithIconSheetDelegate sizes the sheet to the root view and then builds the
 * subviews. show asks the delegate for entries through reloadData, lays them out page by page,
 * adds the sheet to the root view and slides the content up. Taps on an icon or the close button
 * call dismiss, which slides the content down, removes the sheet and then tells the delegate.
 */
#include "extension/native/JXActionSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "device/core/Device.h"
#include "device/core/DeviceLog.h"
#include "device/ui/Image.h"
#include "device/ui/Window.h"
#include "extension/native/JXActionSheetLayout.h"
#include "extension/native/MoreAppsCatalogue.h"

namespace ext::native {

namespace {

using dev::Autoresizing;

// Icons a row, and rows a page, at most: more than any screen shows, few enough that a page's
// count fits in 64 bits.
constexpr std::int64_t kMostPerSide = 1 << 20;

// The view of the key window's root view controller: where the sheet goes when it shows.
dev::View& sheetRoot() {
    // Both the sheet's initial size and its parent at each show come from this view, so they
    // follow whichever key window is current at the call.
    return *dev::Window::key().rootViewController()->view();
}

// Tolerates empty pointers, so the destructor can pass every subview whether or not it was made.
void removeSheetView(std::shared_ptr<dev::View> view) {
    if (view)
        view->removeFromSuperview();
}

}  // namespace

JXActionSheet::JXActionSheet(dev::Rect frame) : dev::View(frame) {}

std::shared_ptr<JXActionSheet> JXActionSheet::initWithIconSheetDelegate(
    JXActionSheetDelegate* delegate) {
    const dev::Rect root = sheetRoot().bounds();
    auto sheet =
        std::make_shared<JXActionSheet>(dev::makeRect(0, 0, root.size.width, root.size.height));
    // Anything other than a running device reporting the pad idiom gets the phone measures.
    sheet->pad_ =
        dev::Device::running() && dev::Device::current().profile().idiom == dev::Idiom::Pad;
    // Built only after make_shared, because build reaches shared_from_this through self(), which
    // needs the sheet already owned by a shared_ptr.
    sheet->build(delegate);
    return sheet;
}

void JXActionSheet::build(JXActionSheetDelegate* delegate) {
    const SheetLayout& layout = SheetLayout::of(pad_);
    IconDelegate_ = delegate;
    setBackgroundColor(dev::Color::clear());
    setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // Handlers capture this weak pointer: the recognizers belong to subviews the sheet owns, so a
    // strong capture would keep the sheet alive through its own children.
    std::weak_ptr<JXActionSheet> weak = self();

    backgroundMask_ = std::make_shared<dev::View>(bounds());
    backgroundMask_->setAutoresizingMask(Autoresizing::FlexibleWidth |
                                         Autoresizing::FlexibleHeight);
    backgroundMask_->setBackgroundColor(dev::Color::black());
    // The mask starts at the shown alpha; dismiss fades it to 0 and show fades it back, so a sheet
    // shown again is dimmed again.
    backgroundMask_->setAlpha(SheetLayout::kMaskAlpha);
    addSubview(backgroundMask_);
    backgroundMask_->addGestureRecognizer(
        std::make_shared<dev::TapGestureRecognizer>([weak](dev::TapGestureRecognizer&) {
            if (auto sheet = weak.lock())
                sheet->bgMask();
        }));

    // The content starts below the screen.
    const dev::Size size = bounds().size;
    // Its top at the full height keeps it off screen until show moves it; its height leaves
    // bottomGap free, e.g. 480 − 60 = 420 on a phone 480 tall.
    contentView_ = std::make_shared<dev::View>(
        dev::makeRect(0, size.height, size.width, size.height - layout.bottomGap));
    contentView_->setBackgroundColor(dev::Color::clear());
    contentView_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin |
                                      Autoresizing::FlexibleRightMargin |
                                      Autoresizing::FlexibleTopMargin);
    addSubview(contentView_);

    const dev::Size content = contentView_->frame().size;
    // The scroll view gets what is left after the dots and the close-button strip: 420 − 20 − 32 =
    // 368 in that example.
    scrollView_ = std::make_shared<dev::ScrollView>(
        dev::makeRect(0, 0, content.width,
                      content.height - SheetLayout::kPageControlHeight - SheetLayout::kCloseSide));
    scrollView_->setPagingEnabled(true);
    scrollView_->setBackgroundColor(dev::Color::clear());
    scrollView_->setDelegate(std::static_pointer_cast<dev::ScrollViewDelegate>(self()));
    contentView_->addSubview(scrollView_);

    const dev::Rect scroll = scrollView_->frame();
    pageControl_ = std::make_shared<dev::PageControl>(
        dev::makeRect(0, scroll.size.height, scroll.size.width, SheetLayout::kPageControlHeight));
    pageControl_->setNumberOfPages(0);
    pageControl_->setCurrentPage(0);
    pageControl_->setHidesForSinglePage(true);
    pageControl_->setValueChanged([weak](dev::PageControl& control) {
        if (auto sheet = weak.lock())
            sheet->changePage(control);
    });
    contentView_->addSubview(pageControl_);

    // Icons a row, truncated and worked out once from the build-time width: (width − 16 + 8) /
    // columnPitch, e.g. (320 − 8) / 78 = 4 on a phone 320 wide.
    itemCountforOneLine_ = static_cast<std::int64_t>(
        (scroll.size.width - 2 * SheetLayout::kInset + SheetLayout::kInset) / layout.columnPitch);

    scrollBG_ = std::make_shared<dev::View>(
        dev::makeRect(SheetLayout::kInset, SheetLayout::kInset,
                      scroll.size.width - 2 * SheetLayout::kInset, scroll.size.height));
    scrollBG_->setBackgroundColor(dev::Color::white());
    scrollBG_->setAlpha(SheetLayout::kPanelAlpha);
    scrollBG_->setClipsToBounds(true);
    scrollBG_->setCornerRadius(SheetLayout::kPanelCornerRadius);
    // Below the scroll view so the icons draw over the panel.
    contentView_->insertSubviewBelow(scrollBG_, scrollView_);

    // Just above the page dots, or over them while there is a single page.
    const dev::Rect dots = pageControl_->frame();
    double closeY = dots.minY() - 10;
    // At build the page count has just been set to 0, so this branch is taken: the button's top
    // ends 22 points above the dots' top (−10 + 20 − 32).
    if (pageControl_->numberOfPages() != 1)
        closeY += dots.size.height - SheetLayout::kCloseSide;
    close_btn_ = std::make_shared<dev::ImageView>(dev::makeRect(
        SheetLayout::kCloseX, closeY, SheetLayout::kCloseSide, SheetLayout::kCloseSide));
    close_btn_->setBackgroundColor(dev::Color::clear());
    close_btn_->setClipsToBounds(true);
    close_btn_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin |
                                    Autoresizing::FlexibleRightMargin);
    // A failed decode is only logged; the button still gets its taps.
    auto image = dev::Image::decode(closeImagePng());
    if (!image)
        dev::log("Image Data Error!");
    close_btn_->setImage(std::move(image));
    close_btn_->setUserInteractionEnabled(true);
    const auto onClose = [weak](dev::TapGestureRecognizer& recognizer) {
        if (auto sheet = weak.lock())
            sheet->handleCloseEvent(recognizer);
    };
    auto singleTap = std::make_shared<dev::TapGestureRecognizer>(onClose);
    singleTap->setNumberOfTapsRequired(1);
    auto doubleTap = std::make_shared<dev::TapGestureRecognizer>(onClose);
    doubleTap->setNumberOfTapsRequired(2);
    // The single tap fires only once a double tap has failed, so a double tap closes once rather
    // than twice.
    singleTap->requireGestureRecognizerToFail(doubleTap);
    close_btn_->addGestureRecognizer(singleTap);
    close_btn_->addGestureRecognizer(doubleTap);
    close_btn_->setHidden(false);
    contentView_->addSubview(close_btn_);
}

JXActionSheet::~JXActionSheet() {
    dev::log("JXActionSheet dealloc()");
    IconDelegate_ = nullptr;
    for (const auto& view :
         {std::static_pointer_cast<dev::View>(close_btn_), scrollBG_,
          std::static_pointer_cast<dev::View>(pageControl_),
          std::static_pointer_cast<dev::View>(scrollView_), contentView_, backgroundMask_})
        removeSheetView(view);
    dev::log("JXActionSheet dealloc() done.");
}

void JXActionSheet::setContentViewFrameY(double y) {
    dev::Rect frame = contentView_->frame();
    frame.origin.y = y + SheetLayout::kTopMargin;
    contentView_->setFrame(frame);
}

int JXActionSheet::reloadData() {
    // Without a delegate, or with no entries, nothing is laid out and the 0 keeps show from
    // putting the sheet on screen.
    if (!IconDelegate_)
        return 0;
    // The list is rebuilt before it is counted, so the count and the cells come from the same
    // list.
    IconDelegate_->reloadMoreApps();
    const int n = IconDelegate_->numberOfItemsInActionSheet();
    if (n < 1)
        return 0;
    dev::log("reloadData()");
    const SheetLayout& layout = SheetLayout::of(pad_);
    const dev::Size scroll = scrollView_->frame().size;
    const double contentWidth = contentView_->frame().size.width;
    // Counted in 64 bits and held to what a page can ever need, however large the screen.
    const auto within = [](double count) {
        return static_cast<std::int64_t>(std::clamp(count, 1.0, double(kMostPerSide)));
    };
    // Rows a page: floor((scroll height − 10) / rowPitch), held between 1 and kMostPerSide; e.g.
    // floor(358 / 80) = 4 for a 368-point scroll view on a phone.
    const std::int64_t rows = within(std::floor((scroll.height - 10) / layout.rowPitch));
    dev::log("width:" + std::to_string(static_cast<int>(scroll.width)) +
             ", height:" + std::to_string(static_cast<int>(scroll.height)));

    dev::Rect dots = pageControl_->frame();
    dots.origin.y = scrollView_->bounds().minY() + scroll.height + 10;
    pageControl_->setFrame(dots);
    dev::log("reloadData() 1");

    // A screen too small for a whole icon still gets one a row and one row a page.
    const std::int64_t perLine = within(static_cast<double>(itemCountforOneLine_));
    const std::int64_t perPage = perLine * rows;
    // e.g. 20 entries at 4 a row and 4 rows a page give 16 a page and ceil(20 / 16) = 2 pages.
    const int pages =
        static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(perPage)));
    // Each page is one content-view width wide, which equals the scroll view's width as built.
    scrollView_->setContentSize({contentWidth * pages, scroll.height});
    pageControl_->setNumberOfPages(pages);
    pageControl_->setCurrentPage(0);
    scrollView_->setContentOffset({0, 0});

    dev::log("reloadData() 2");
    std::weak_ptr<JXActionSheet> weak = self();
    for (int k = 0; k < n; ++k) {
        std::shared_ptr<JXActionSheetCell> cell = IconDelegate_->cellForActionAtIndex(k);
        // Entries fill a page row by row, left to right: with 16 a page, entry 17 is page 1, slot
        // 1, row 0, column 1.
        const std::int64_t page = k / perPage;
        const std::int64_t slot = k % perPage;
        const std::int64_t row = slot / perLine;
        const std::int64_t column = slot % perLine;
        // The column's centre is worked out in single precision, as the platform's layout does.
        const float across =
            static_cast<float>(((scroll.width - 2 * SheetLayout::kInset) * double(2 * column + 1)) /
                               double(2 * perLine));
        const double x =
            static_cast<double>(across) + SheetLayout::kInset + double(page) * contentWidth;
        // Rows are cellSide + 10 apart, starting 10 below the top: on a phone row 0 is centred at
        // 45, row 1 at 125.
        const double y = (layout.cellSide + 10) * double(row) + layout.cellSide / 2 + 10;
        cell->setCenter({x, y});
        scrollView_->addSubview(cell);
        cell->addGestureRecognizer(
            std::make_shared<dev::TapGestureRecognizer>([weak](dev::TapGestureRecognizer& tap) {
                if (auto sheet = weak.lock())
                    sheet->actionForItem(tap);
            }));
    }
    dev::log("reloadData() done.");
    return n;
}

void JXActionSheet::show() {
    dev::log("show()");
    // The sheet stays hidden and detached when there is nothing to list.
    if (reloadData() <= 0) {
        dev::log("no native more apps to show.");
        return;
    }
    setHidden(false);
    dev::View& root = sheetRoot();
    // Added afresh at every show, since dismiss takes it out of its parent.
    root.addSubview(self());
    root.bringSubviewToFront(self());
    std::weak_ptr<JXActionSheet> weak = self();
    dev::View::animate(
        SheetLayout::kAnimationSeconds, 0, dev::AnimationCurve::EaseOut,
        [weak] {
            if (auto sheet = weak.lock()) {
                sheet->backgroundMask_->setAlpha(SheetLayout::kMaskAlpha);
                // With y = 0 the content view's top lands at kTopMargin.
                sheet->setContentViewFrameY(0);
            }
        },
        [](bool) { dev::log("show() finished."); });
    // Set as the animation starts, not when it ends; dismiss clears it just as early.
    showing_ = true;
    dev::log("show() done.");
}

void JXActionSheet::dismiss() {
    showing_ = false;
    dev::log("dismiss()");
    std::weak_ptr<JXActionSheet> weak = self();
    dev::View::animate(
        SheetLayout::kAnimationSeconds, 0, dev::AnimationCurve::EaseIn,
        [weak] {
            if (auto sheet = weak.lock()) {
                sheet->backgroundMask_->setAlpha(0);
                // A top at the sheet's height plus kTopMargin puts the content back below the
                // screen.
                sheet->setContentViewFrameY(sheet->bounds().size.height);
            }
        },
        [weak](bool) {
            dev::log("dismiss() completion.");
            auto sheet = weak.lock();
            if (!sheet)
                return;
            // Runs only after the slide-out has finished and only if the sheet still exists, so
            // the delegate hears ActionSheetDismiss once the sheet has left its parent.
            sheet->setHidden(true);
            if (auto parent = sheet->superview())
                parent->sendSubviewToBack(sheet);
            sheet->removeFromSuperview();
            if (sheet->IconDelegate_)
                sheet->IconDelegate_->ActionSheetDismiss();
            dev::log("dismiss() finished.");
        });
    dev::log("dismiss() done.");
}

void JXActionSheet::handleCloseEvent(dev::TapGestureRecognizer& recognizer) {
    dev::log(recognizer.numberOfTapsRequired() == 2 ? "double clicked." : "single clicked.");
    dev::log("handleCloseEvent()");
    dismiss();
}

void JXActionSheet::actionForItem(dev::TapGestureRecognizer& recognizer) {
    // The recognizer's view is the tapped cell; the delegate gets the cell's catalogue index, not
    // its grid position, and the sheet dismisses even when no cell or delegate is found.
    auto cell = std::dynamic_pointer_cast<JXActionSheetCell>(recognizer.view());
    if (IconDelegate_ && cell)
        IconDelegate_->DidTapOnItemAtIndex(cell->index());
    dismiss();
}

void JXActionSheet::changePage(dev::PageControl& control) {
    // Page n scrolls to n content widths, e.g. page 1 of a 320-wide sheet to 320.
    scrollView_->setContentOffset({control.currentPage() * contentView_->frame().size.width, 0});
}

void JXActionSheet::scrollViewDidScroll(dev::ScrollView& scroll) {
    // The offset is truncated to a whole page: at 479 with 320-wide pages the dots show page 1.
    pageControl_->setCurrentPage(
        static_cast<int>(scroll.contentOffset().x / contentView_->frame().size.width));
}

}  // namespace ext::native

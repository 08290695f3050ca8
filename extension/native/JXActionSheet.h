#pragma once

#include <cstdint>
#include <memory>

#include "device/ui/ImageView.h"
#include "device/ui/PageControl.h"
#include "device/ui/ScrollView.h"
#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/View.h"
#include "extension/native/JXActionSheetCell.h"

namespace ext::native {

// What the more-apps sheet asks of its data source (the extension's manager).
class JXActionSheetDelegate {
  public:
    virtual ~JXActionSheetDelegate() = default;
    virtual int numberOfItemsInActionSheet() = 0;
    // A new cell for the entry at a display position.
    virtual std::shared_ptr<JXActionSheetCell> cellForActionAtIndex(int position) = 0;
    // The icon of a catalogue entry was tapped.
    virtual void DidTapOnItemAtIndex(int index) = 0;
    // The sheet has left the screen.
    virtual void ActionSheetDismiss() = 0;
    // Rebuild the list before the grid is laid out.
    virtual void reloadMoreApps() = 0;
};

// The more-apps sheet: a full-screen overlay whose content (a paged grid of icons on a white
// panel, page dots and a close button) slides up from the bottom over a dimming mask. Made once
// with the root view's size of that moment; added to the root view at each show and removed at
// the end of each dismiss. Main thread.
class JXActionSheet : public dev::View, public dev::ScrollViewDelegate {
  public:
    // The delegate is not owned: its owner clears it (by destroying the sheet) before it goes.
    static std::shared_ptr<JXActionSheet> initWithIconSheetDelegate(
        JXActionSheetDelegate* delegate);
    ~JXActionSheet() override;

    void show();
    void dismiss();
    bool showing() const { return showing_; }
    // Whether it was built on a pad (its cells are sized by this).
    bool pad() const { return pad_; }
    // Lays out the delegate's entries; answers how many.
    int reloadData();
    // Puts the content view's top at y + 10.
    void setContentViewFrameY(double y);

    void handleCloseEvent(dev::TapGestureRecognizer& recognizer);
    void actionForItem(dev::TapGestureRecognizer& recognizer);
    void changePage(dev::PageControl& pageControl);
    // A tap on the mask outside the content does nothing.
    void bgMask() {}
    void scrollViewDidScroll(dev::ScrollView& scrollView) override;

    // The sheet never rotates.
    bool shouldAutorotate() const { return false; }
    bool shouldAutorotateToInterfaceOrientation(int) const { return false; }
    unsigned supportedInterfaceOrientations() const { return 26; }

    const std::shared_ptr<dev::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<dev::PageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<dev::View>& scrollBG() const { return scrollBG_; }
    const std::shared_ptr<dev::ImageView>& close_btn() const { return close_btn_; }
    JXActionSheetDelegate* IconDelegate() const { return IconDelegate_; }
    std::int64_t itemCountforOneLine() const { return itemCountforOneLine_; }
    const std::shared_ptr<dev::View>& backgroundMask() const { return backgroundMask_; }
    const std::shared_ptr<dev::View>& contentView() const { return contentView_; }

    explicit JXActionSheet(dev::Rect frame);

  private:
    void build(JXActionSheetDelegate* delegate);
    std::shared_ptr<JXActionSheet> self() {
        return std::static_pointer_cast<JXActionSheet>(shared_from_this());
    }

    std::shared_ptr<dev::ScrollView> scrollView_;
    std::shared_ptr<dev::PageControl> pageControl_;
    std::shared_ptr<dev::View> scrollBG_;
    std::shared_ptr<dev::ImageView> close_btn_;
    JXActionSheetDelegate* IconDelegate_ = nullptr;
    std::int64_t itemCountforOneLine_ = 0;
    std::shared_ptr<dev::View> backgroundMask_;
    std::shared_ptr<dev::View> contentView_;
    bool pad_ = false;
    bool showing_ = false;
};

}  // namespace ext::native

#pragma once

#include <memory>

#include "device/ui/View.h"

namespace dev {

class ScrollView;

// Told when a paged scroll view has come to rest on a page after a swipe.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
};

// Shows a window onto a larger content (contentSize), moved by the content offset (the bounds'
// origin). Horizontal drags move it; when paging is on, letting go settles on a page (the
// bounds' width): the next or previous one when the drag went a fifth of a page or more, else
// the page it started on, and the delegate hears it once the page is reached. Takes touches,
// so taps inside it reach its subviews' recognizers and drags reach it.
class ScrollView : public View {
  public:
    static constexpr double kSettleSeconds = 0.25;

    explicit ScrollView(Rect frame = {});

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    // Animated: slides there over kSettleSeconds on the runtime's clock.
    void setContentOffset(Point offset, bool animated = false);
    bool pagingEnabled() const { return paging_; }
    void setPagingEnabled(bool paging) { paging_ = paging; }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // The page whose left edge is nearest the offset.
    int currentPage() const;
    int pageCount() const;

    bool takesTouches() const override { return true; }

    // The screen's touch routing: a horizontal drag by dx points since the last call, then
    // its end.
    void dragBy(double dx);
    void endDrag();

  protected:
    void boundsOriginChanged() override;

  private:
    double clampX(double x) const;

    Size contentSize_;
    bool paging_ = false;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    double dragStartX_ = 0;
    bool dragging_ = false;
    std::uint64_t settle_ = 0;
};

}  // namespace dev

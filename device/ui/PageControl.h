#pragma once

#include <functional>
#include <memory>

#include "device/ui/View.h"

namespace dev {

// A row of dots, one per page, centred in its bounds; the current page's dot is opaque white,
// the others translucent. Once it has a value-changed target, a tap on its right half moves to
// the next page and one on its left half to the previous one, and the target hears each move.
class PageControl : public View {
  public:
    explicit PageControl(Rect frame = {});

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    // Clamped to the pages there are.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    void setValueChanged(std::function<void(PageControl&)> target);

  protected:
    void drawContent(cairo_t* cr, double alpha) const override;
    void layoutSubviews() override;

  private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    std::function<void(PageControl&)> valueChanged_;
    // The two halves that take the taps, made with the first target.
    std::shared_ptr<View> back_, forward_;
};

}  // namespace dev

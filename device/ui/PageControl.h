#pragma once

#include "device/ui/View.h"

namespace dev {

// A row of dots, one per page, centred in its bounds; the current page's dot is opaque white,
// the others translucent.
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

  protected:
    void drawContent(cairo_t* cr, double alpha) const override;

  private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
};

}  // namespace dev

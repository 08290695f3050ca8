#pragma once

#include <memory>

#include "device/ui/ImageView.h"
#include "device/ui/Label.h"
#include "device/ui/View.h"

namespace ext::native {

// One icon of the more-apps sheet with its title under it, sized for the device the sheet was
// built on (a pad's cells are twice a phone's).
class JXActionSheetCell : public dev::View {
  public:
    explicit JXActionSheetCell(bool pad);

    // The catalogue entry the cell shows.
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    const std::shared_ptr<dev::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<dev::Label>& titleLabel() const { return titleLabel_; }

    // The sheet never rotates.
    bool shouldAutorotate() const { return false; }
    bool shouldAutorotateToInterfaceOrientation(int) const { return false; }
    unsigned supportedInterfaceOrientations() const { return 26; }

  private:
    int index_ = 0;
    std::shared_ptr<dev::ImageView> iconView_;
    std::shared_ptr<dev::Label> titleLabel_;
};

}  // namespace ext::native

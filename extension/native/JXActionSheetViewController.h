#pragma once

#include <memory>

#include "device/ui/ViewController.h"
#include "extension/native/JXActionSheet.h"

namespace ext::native {

// A controller that makes a bare sheet (no data source) and shows it as it is made. Nothing in
// the extension makes one; it never rotates.
class JXActionSheetViewController : public dev::ViewController {
  public:
    JXActionSheetViewController();

    const std::shared_ptr<JXActionSheet>& sheet() const { return sheet_; }

    bool shouldAutorotate() const override { return false; }
    bool shouldAutorotateToInterfaceOrientation(int) const { return false; }
    unsigned supportedInterfaceOrientations() const override { return 26; }

  private:
    std::shared_ptr<JXActionSheet> sheet_;
};

}  // namespace ext::native

#pragma once

#include "device/store/StoreProductViewController.h"

namespace ext::native {

// The store page the extension shows: it never turns with the device, and declares portrait and
// both landscape orientations (not upside down) as its own.
class FlashSKStoreProductViewController : public dev::StoreProductViewController {
  public:
    bool shouldAutorotateToInterfaceOrientation(int) const override { return false; }
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return 26; }
};

}  // namespace ext::native

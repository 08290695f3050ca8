#pragma once

#include <memory>

#include "device/store/StoreProductViewController.h"
#include "device/ui/AlertView.h"
#include "extension/native/ExtensionAdwhirl.h"

namespace ext::native {

// What the platform holds as the delegate of the manager's alerts and store page: it passes each
// call on while the manager exists (the platform keeps only a weak reference to it).
struct ExtensionAdwhirl::Delegate : dev::AlertViewDelegate,
                                    dev::StoreProductViewControllerDelegate {
    explicit Delegate(std::weak_ptr<ExtensionAdwhirl*> manager) : manager_(std::move(manager)) {}

    void clickedButtonAtIndex(dev::AlertView& alert, int index) override {
        if (auto alive = manager_.lock())
            (*alive)->alertViewClickedButtonAtIndex(alert, index);
    }
    void didDismissWithButtonIndex(dev::AlertView& alert, int index) override {
        if (auto alive = manager_.lock())
            (*alive)->alertViewDidDismissWithButtonIndex(alert, index);
    }
    void alertViewCancel(dev::AlertView& alert) override {
        if (auto alive = manager_.lock())
            (*alive)->alertViewCancel(alert);
    }
    void productViewControllerDidFinish(dev::StoreProductViewController& controller) override {
        if (auto alive = manager_.lock())
            (*alive)->productViewControllerDidFinish(controller);
    }

  private:
    std::weak_ptr<ExtensionAdwhirl*> manager_;
};

}  // namespace ext::native

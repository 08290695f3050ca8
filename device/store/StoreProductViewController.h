#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "device/ui/Label.h"
#include "device/ui/ViewController.h"

namespace dev {

class StoreProductViewController;

// Told when the user closes the store page with its Done button; the delegate dismisses it.
class StoreProductViewControllerDelegate {
  public:
    virtual ~StoreProductViewControllerDelegate() = default;
    virtual void productViewControllerDidFinish(StoreProductViewController& controller) = 0;
};

// Why a store page could not be loaded.
struct StoreError {
    std::string domain = "SKErrorDomain";
    int code = 0;
    std::string description;
    std::map<std::string, std::string> userInfo;
    // "Error Domain=SKErrorDomain Code=0 "...""
    std::string text() const;
    // "{NSLocalizedDescription = ...; SKStoreItemIdentifier = ...}"
    std::string userInfoText() const;
};

// The in-app store page of one item: a bar with Done, then the item's icon, title and short line
// (from StoreItems), or, for an item the store does not hold, its number. It is loaded with an
// item id first: the completion comes later, after the profile's latency on the runtime's clock,
// on a device thread of its own, with success or an error (an id that is not decimal digits, or a
// store the profile says cannot be reached). Then it is presented modally. Main thread, but for
// the completion.
class StoreProductViewController : public ViewController {
  public:
    using Completion = std::function<void(bool result, std::optional<StoreError> error)>;

    // Any thread: whether the current device's system has the in-app store page.
    static bool available();

    void setDelegate(std::weak_ptr<StoreProductViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<StoreProductViewControllerDelegate> delegate() const {
        return delegate_.lock();
    }
    // Starts loading the item's page; `completion` runs on a device thread (never without a
    // device, nor when it quits first).
    void loadProduct(const std::string& itemId, Completion completion);
    const std::string& itemId() const { return itemId_; }

    // The Done button: the delegate is told (without one, nothing happens).
    void done();
    const std::shared_ptr<View>& doneButton() const { return done_; }
    // What the page shows as the item's title (for tests and screenshots).
    std::string shownTitle() const { return title_ ? title_->text() : std::string(); }

    virtual bool shouldAutorotateToInterfaceOrientation(int /*orientation*/) const { return true; }

  protected:
    void loadView() override;

  private:
    std::weak_ptr<StoreProductViewControllerDelegate> delegate_;
    std::string itemId_;
    std::shared_ptr<View> done_;
    std::shared_ptr<Label> title_;
};

}  // namespace dev

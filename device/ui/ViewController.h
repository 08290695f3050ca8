#pragma once

#include <functional>
#include <memory>

#include "device/ui/View.h"

namespace dev {

// Owns a view (made on first use by loadView) and can present another controller's view over
// the key window's content, sliding up from the bottom edge when animated, and dismiss it again.
// A presented view is modal: it takes every touch until it has gone.
// The rotation answers are the defaults of a landscape game.
class ViewController : public std::enable_shared_from_this<ViewController> {
  public:
    static constexpr double kTransitionSeconds = 0.3;

    ViewController() = default;
    virtual ~ViewController() = default;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    const std::shared_ptr<View>& view();
    void setView(std::shared_ptr<View> view) { view_ = std::move(view); }
    bool isViewLoaded() const { return view_ != nullptr; }

    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // On the presenting controller, or on the presented one (which passes it to its presenter).
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

    virtual bool shouldAutorotate() const { return true; }
    // Landscape left and right, as the platform's orientation mask bits (1 << 3 | 1 << 4).
    virtual unsigned supportedInterfaceOrientations() const { return (1u << 3) | (1u << 4); }

  protected:
    // Makes the view; the default is an empty full-screen view with a clear background.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

  private:
    std::shared_ptr<View> view_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
};

}  // namespace dev

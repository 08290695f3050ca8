#pragma once

#include <memory>

#include "device/ui/View.h"
#include "device/ui/ViewController.h"

namespace dev {

// The device's key window: covers the screen, clear, so the game shows through; its root view
// controller's view fills it (transparent too) and is where the native side adds its views.
class Window : public View {
  public:
    explicit Window(Rect frame);

    // The key window of the current runtime's screen; throws std::logic_error without one.
    static Window& key();

    const std::shared_ptr<ViewController>& rootViewController();
    void setRootViewController(std::shared_ptr<ViewController> controller);

  private:
    std::shared_ptr<ViewController> root_;
};

}  // namespace dev

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "device/ui/Image.h"
#include "device/ui/ViewController.h"

namespace dev::ads {

// An ad network's full-screen ad page, opened by a tap on its banner: the banner's picture
// large on a dark page, the network's name, and a Close button. Main thread.
class AdPage : public ViewController {
  public:
    // `onClose` runs when Close is first tapped.
    AdPage(std::string network, std::optional<Image> picture, std::function<void(AdPage&)> onClose);

    const std::shared_ptr<View>& closeButton() const { return close_; }
    void close();

  protected:
    void loadView() override;

  private:
    std::string network_;
    std::optional<Image> picture_;
    std::function<void(AdPage&)> onClose_;
    bool closed_ = false;
    std::shared_ptr<View> close_;
};

// What both banner clients do with their page: opens it over the key window from `presenter`
// (or the key window's root controller), and on Close dismisses it, sending the will-dismiss
// event at once and the did-dismiss event when the page has slid away, each from a device
// thread of its own as the platform's clients do. Main thread.
class AdPageHost {
  public:
    bool showing() const { return state_->page != nullptr; }
    const std::shared_ptr<AdPage>& page() const { return state_->page; }
    void open(const std::string& network, std::optional<Image> picture,
              std::shared_ptr<ViewController> presenter, std::function<void()> willDismiss,
              std::function<void()> didDismiss);

  private:
    // Shared with the page's Close, which may come after the host has gone.
    struct State {
        std::shared_ptr<AdPage> page;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace dev::ads

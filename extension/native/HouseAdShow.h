#pragma once

#include <memory>
#include <optional>

namespace dev {
class ImageView;
class TapGestureRecognizer;
}  // namespace dev

namespace ext::native {

class ExtensionAdwhirl;
struct NativeState;

// The house ad on one manager's screen: the 60-second show of the walk's current entry in place
// of the banner, its end, and the taps on it. Main thread.
class HouseAdShow {
  public:
    HouseAdShow(ExtensionAdwhirl& manager, NativeState& state) : manager_(manager), state_(state) {}
    HouseAdShow(const HouseAdShow&) = delete;
    HouseAdShow& operator=(const HouseAdShow&) = delete;

    void loadHouseAd();
    void houseAdShowEnd(std::optional<int> generation);
    void hideHouseAd();
    void handleSingleFingerEvent(const dev::TapGestureRecognizer& recognizer);
    // Takes the house ad off the screen (the context ends or is disposed of).
    void removeView();
    // Null until the first show.
    const std::shared_ptr<dev::ImageView>& view() const { return imageview; }

  private:
    // One round of loadHouseAd: false when it stopped before the show (the round after one
    // full pass of the list stops).
    bool loadHouseAdOnce(int round);
    // The show of the current entry, or the walk on from it.
    void showHouseAdNow();

    ExtensionAdwhirl& manager_;
    NativeState& state_;
    // A loadHouseAd is running, and another show was asked for meanwhile.
    bool running_ = false;
    bool again_ = false;
    std::shared_ptr<dev::ImageView> imageview;
};

}  // namespace ext::native

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "device/gameservice/StandardScreens.h"
#include "device/ui/Window.h"
#include "runtime/extension/NativeExtension.h"

namespace ext::native {

struct NativeState;

// The leaderboard screen the extension shows: it never turns with the device, and declares
// portrait and both landscape orientations (not upside down) as its own.
class FlashGKLeaderboardViewController : public dev::gamekit::LeaderboardViewController {
  public:
    bool shouldAutorotateToInterfaceOrientation(int) const override { return false; }
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return 26; }
};

// Shows the standard screens and reports each close with one "GameCenterViewRemoved".
class BoardsController : public dev::gamekit::LeaderboardViewControllerDelegate,
                         public dev::gamekit::AchievementViewControllerDelegate {
  public:
    BoardsController(NativeState& state, FREContext context);
    ~BoardsController() override = default;

    void displayLeaderboard();
    void displayLeaderboardWithCategory(const std::string& category);
    void displayLeaderboardWithCategoryAndTimescope(const std::string& category, int timeScope);
    void displayLeaderboardWithTimescope(int timeScope);
    void displayAchievements();

    dev::Window* win = nullptr;  // the key window when the presenter was made
    FREContext context = nullptr;

  protected:
    virtual void present(std::shared_ptr<dev::ViewController> screen) = 0;
    // Closes the screen; the caller then sends the level.
    virtual void close(dev::ViewController& screen) = 0;
    virtual std::weak_ptr<BoardsController> self() = 0;

    void leaderboardViewControllerDidFinish(
        dev::gamekit::LeaderboardViewController& controller) override;
    void achievementViewControllerDidFinish(
        dev::gamekit::AchievementViewController& controller) override;

  private:
    void display(std::optional<std::string> category, std::optional<int> timeScope);
    // The level goes to the state's context of the moment; the screens may outlive the state.
    std::weak_ptr<NativeState> state_;
};

// Pad: presents from the window's root view controller and holds the screen until it closes.
class BoardsControllerPad : public BoardsController,
                            public std::enable_shared_from_this<BoardsControllerPad> {
  public:
    using BoardsController::BoardsController;
    const std::shared_ptr<dev::ViewController>& held() const { return held_; }

  protected:
    void present(std::shared_ptr<dev::ViewController> screen) override;
    void close(dev::ViewController& screen) override;
    std::weak_ptr<BoardsController> self() override { return weak_from_this(); }

  private:
    std::shared_ptr<dev::ViewController> held_;
};

// Phone: puts its own view on the window and presents from itself.
class BoardsControllerPhone : public dev::ViewController, public BoardsController {
  public:
    using BoardsController::BoardsController;

  protected:
    void present(std::shared_ptr<dev::ViewController> screen) override;
    void close(dev::ViewController& screen) override;
    std::weak_ptr<BoardsController> self() override {
        return std::dynamic_pointer_cast<BoardsControllerPhone>(shared_from_this());
    }
};

// The presenter of the runtime: made by the first show request, by the device's idiom, and kept
// in the runtime's native state.
BoardsController& createBoardsController(NativeState& state, FREContext context);
// The presenter made so far, or null.
BoardsController* boardsController(const NativeState& state);

}  // namespace ext::native

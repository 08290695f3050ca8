/*
 * Presents the game service's leaderboard and achievement screens with this presenter as their
 * delegate, and reports each close as a status. The four leaderboard calls all go through one
 * builder. Present and close depend on the idiom: a pad keeps the screen until it closes, and a
 * phone first puts up its own full-window view. There is one presenter per native state.
 */
#include "extension/native/BoardsController.h"

#include "device/core/Device.h"
#include "extension/native/NativeState.h"
#include "extension/native/StatusEvents.h"

namespace ext::native {

namespace gk = dev::gamekit;

// The window is read once here, and every later show request uses it. The state is held weakly.
BoardsController::BoardsController(NativeState& state, FREContext ctx)
    : win(&dev::Window::key()), context(ctx), state_(state.weak_from_this()) {}

void BoardsController::displayLeaderboard() {
    display(std::nullopt, std::nullopt);
}
void BoardsController::displayLeaderboardWithCategory(const std::string& category) {
    display(category, std::nullopt);
}
void BoardsController::displayLeaderboardWithCategoryAndTimescope(const std::string& category,
                                                                  int timeScope) {
    display(category, timeScope);
}
void BoardsController::displayLeaderboardWithTimescope(int timeScope) {
    display(std::nullopt, timeScope);
}

// The time scope number is cast with no range check. The delegate is this presenter's own shared
// pointer, which relies on a shared pointer owning the presenter, as createBoardsController
// arranges.
void BoardsController::display(std::optional<std::string> category, std::optional<int> timeScope) {
    auto screen = std::make_shared<FlashGKLeaderboardViewController>();
    screen->category = std::move(category);
    if (timeScope)
        screen->timeScope = static_cast<gk::TimeScope>(*timeScope);
    screen->setLeaderboardDelegate(
        std::shared_ptr<gk::LeaderboardViewControllerDelegate>(self().lock()));
    present(std::move(screen));
}

void BoardsController::displayAchievements() {
    auto screen = std::make_shared<gk::AchievementViewController>();
    screen->setAchievementDelegate(
        std::shared_ptr<gk::AchievementViewControllerDelegate>(self().lock()));
    present(std::move(screen));
}

// The level goes to the context the script side holds now: after the facade has made its context
// again, the one this presenter was made with is gone, and a level sent there would be lost.
void BoardsController::leaderboardViewControllerDidFinish(gk::LeaderboardViewController& screen) {
    close(screen);
    if (auto state = state_.lock())
        sendStatus(*state, "GameCenterViewRemoved");
}

void BoardsController::achievementViewControllerDidFinish(gk::AchievementViewController& screen) {
    close(screen);
    if (auto state = state_.lock())
        sendStatus(*state, "GameCenterViewRemoved");
}

// Holding the screen in held_ keeps it alive while it is shown; close releases it.
void BoardsControllerPad::present(std::shared_ptr<dev::ViewController> screen) {
    held_ = screen;
    win->rootViewController()->presentViewController(screen, true);
}

void BoardsControllerPad::close(dev::ViewController& screen) {
    win->rootViewController()->dismissViewController(false);
    screen.view()->removeFromSuperview();
    held_.reset();
}

// Sizes its own view to the window's bounds and adds it before presenting; close takes it off
// again.
void BoardsControllerPhone::present(std::shared_ptr<dev::ViewController> screen) {
    view()->setFrame(win->bounds());
    win->addSubview(view());
    presentViewController(screen, true);
}

void BoardsControllerPhone::close(dev::ViewController&) {
    dismissViewController(false);
    view()->removeFromSuperview();
}

// Only the first call makes the presenter, pad or phone by idiom (phone when no device is
// running); later calls return that one and ignore their context.
BoardsController& createBoardsController(NativeState& state, FREContext context) {
    if (!state.presenter) {
        if (dev::Device::running() && dev::Device::current().profile().idiom == dev::Idiom::Pad)
            state.presenter = std::make_shared<BoardsControllerPad>(state, context);
        else
            state.presenter = std::make_shared<BoardsControllerPhone>(state, context);
    }
    return *state.presenter;
}

BoardsController* boardsController(const NativeState& state) {
    return state.presenter.get();
}

}  // namespace ext::native

#include "extension/native/BoardsController.h"

#include "device/core/DeviceCore.h"
#include "extension/native/StatusEvents.h"

namespace ext::native {

namespace gk = dev::gamekit;

namespace {

struct Slot {
    std::weak_ptr<dev::DeviceCore> device;
    std::shared_ptr<BoardsController> presenter;
};

Slot& slot() {
    static Slot kept;
    return kept;
}

}  // namespace

BoardsController::BoardsController(FREContext ctx) : win(&dev::Window::key()), context(ctx) {}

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
    sendStatus("GameCenterViewRemoved");
}

void BoardsController::achievementViewControllerDidFinish(gk::AchievementViewController& screen) {
    close(screen);
    sendStatus("GameCenterViewRemoved");
}

void BoardsControllerPad::present(std::shared_ptr<dev::ViewController> screen) {
    held_ = screen;
    win->rootViewController()->presentViewController(screen, true);
}

void BoardsControllerPad::close(dev::ViewController& screen) {
    win->rootViewController()->dismissViewController(false);
    screen.view()->removeFromSuperview();
    held_.reset();
}

void BoardsControllerPhone::present(std::shared_ptr<dev::ViewController> screen) {
    view()->setFrame(win->bounds());
    win->addSubview(view());
    presentViewController(screen, true);
}

void BoardsControllerPhone::close(dev::ViewController&) {
    dismissViewController(false);
    view()->removeFromSuperview();
}

BoardsController& createBoardsController(FREContext context) {
    Slot& kept = slot();
    const auto device = dev::DeviceCore::current();
    if (!kept.presenter || kept.device.lock() != device) {
        kept.device = device;
        if (device && device->profile().idiom == dev::Idiom::Pad)
            kept.presenter = std::make_shared<BoardsControllerPad>(context);
        else
            kept.presenter = std::make_shared<BoardsControllerPhone>(context);
    }
    return *kept.presenter;
}

BoardsController* boardsController() {
    Slot& kept = slot();
    if (kept.presenter && kept.device.lock() != dev::DeviceCore::current())
        return nullptr;
    return kept.presenter.get();
}

}  // namespace ext::native

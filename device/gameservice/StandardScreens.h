#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/gameservice/GameService.h"
#include "device/ui/Label.h"
#include "device/ui/ViewController.h"

namespace dev::gamekit {

class LeaderboardViewController;
class AchievementViewController;

// Told when the user closes a standard screen with its Done button; the delegate closes it.
class LeaderboardViewControllerDelegate {
  public:
    virtual ~LeaderboardViewControllerDelegate() = default;
    virtual void leaderboardViewControllerDidFinish(LeaderboardViewController& controller) = 0;
};
class AchievementViewControllerDelegate {
  public:
    virtual ~AchievementViewControllerDelegate() = default;
    virtual void achievementViewControllerDidFinish(AchievementViewController& controller) = 0;
};

// The service's standard leaderboard screen: a bar with the board's title and Done, tabs for the
// time scopes, and the ranked rows (rank, alias, formatted score), the local player's marked.
// Main thread.
class LeaderboardViewController : public ViewController {
  public:
    // The category and time scope the screen opens on; no category shows the first board of the
    // service.
    std::optional<std::string> category;
    TimeScope timeScope = TimeScope::AllTime;

    void setLeaderboardDelegate(std::weak_ptr<LeaderboardViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // The Done button: the delegate is told (without one, nothing happens).
    void done();
    // Tapping a tab.
    void showTimeScope(TimeScope scope);
    // What the rows show now, one line each ("1 Ana 5,000", the local player's with "*").
    std::vector<std::string> rows() const { return rowTexts_; }
    const std::shared_ptr<View>& doneButton() const { return done_; }

    // Whether the screen turns to the orientation (a platform orientation number) when the
    // device does.
    virtual bool shouldAutorotateToInterfaceOrientation(int /*orientation*/) const { return true; }

  protected:
    void loadView() override;

  private:
    void fill();

    std::weak_ptr<LeaderboardViewControllerDelegate> delegate_;
    std::shared_ptr<View> done_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<View> list_;
    std::vector<std::shared_ptr<Label>> tabs_;
    std::vector<std::string> rowTexts_;
};

// The service's standard achievement screen: each achievement of the profile with its percent.
class AchievementViewController : public ViewController {
  public:
    void setAchievementDelegate(std::weak_ptr<AchievementViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    void done();
    std::vector<std::string> rows() const { return rowTexts_; }
    const std::shared_ptr<View>& doneButton() const { return done_; }

  protected:
    void loadView() override;

  private:
    std::weak_ptr<AchievementViewControllerDelegate> delegate_;
    std::shared_ptr<View> done_;
    std::vector<std::string> rowTexts_;
};

}  // namespace dev::gamekit

#pragma once

#include <memory>

class GAMESCREEN;
class Main;
namespace rt {
class Stage;
}

// The game as the application starts it: the symbol classes defined, then the document class
// built on the stage (its whole start-up, which ends on the main menu) and added to it.
std::shared_ptr<Main> startGame(rt::Stage& stage);

// Takes a started game straight to the play screen of a level (1-15), as "--level N" does after
// the start-up: the main menu goes and the level's play screen opens. Throws when it does not.
std::shared_ptr<GAMESCREEN> openLevel(Main& main, int level);

// A game started on a stage and taken straight to the play screen of one level, for runs that
// start the game many times in one process (the replay player, the planner, the level check).
// It is a fresh program when each start has a runtime of its own; the game goes when this goes.
class LevelStart {
  public:
    LevelStart(std::shared_ptr<rt::Stage> stage, int level);
    ~LevelStart();
    LevelStart(const LevelStart&) = delete;
    LevelStart& operator=(const LevelStart&) = delete;

    const std::shared_ptr<GAMESCREEN>& screen() const { return screen_; }

  private:
    std::shared_ptr<rt::Stage> stage_;
    std::shared_ptr<Main> main_;
    std::shared_ptr<GAMESCREEN> screen_;
};

#pragma once

#include <memory>

class GAMESCREEN;
class Main;
namespace rt {
class Stage;
}

// The game started on a stage and taken straight to the play screen of one level, as the
// "--level N" start does; the game goes when this goes.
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

#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "game/level/LevelDocument.h"
#include "game/level/groundEntry.h"
#include "game/ride/PlayScreen.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"

class Main;
class biker;
class gameObject;
class KeyMode;
class PAUSESCREEN;

// The screen on which one level is played. It builds its level once, then drives the ride from
// its frame handler: the rider's step, the minimap, the camera, the level objects and the
// 40-frame countdown after a finish or a crash. It keeps score, tokens, lives and the checkpoint
// state, takes the rider's jump and pedal keys (riderKeys) from the stage, and tears everything
// down in destroy.
class GAMESCREEN : public rt::Sprite, public PlayScreen {
  public:
    // Builds the level main->level from its embedded document.
    explicit GAMESCREEN(Main* main);
    // Builds the given level document instead (tests and tools); main->level still picks the
    // target score and the lives.
    GAMESCREEN(Main* main, const LevelDocument& level);
    ~GAMESCREEN() override;

    // Authored children.
    std::shared_ptr<rt::MovieClip> pause_but;
    std::shared_ptr<rt::TextField> life_txt;
    std::shared_ptr<rt::TextField> score_txt;
    std::shared_ptr<rt::TextField> token_txt;
    std::shared_ptr<rt::MovieClip> miniMap;
    std::shared_ptr<rt::MovieClip> rad_mc;
    std::shared_ptr<rt::MovieClip> mute_mc;
    std::shared_ptr<rt::SimpleButton> moregame_but;
    std::shared_ptr<rt::MovieClip> bg_mc;
    std::shared_ptr<rt::TextField> lvl_txt;
    std::shared_ptr<rt::MovieClip> gameArea;

    void doPause(rt::MouseEvent* event = nullptr);
    void addCheckpointer(double x) override;
    void finish() override;
    void doDead() override;
    void getScore(int points) override;
    void getCollectable() override;
    void addTrickText(int trick) override;
    // One frame step; does nothing while paused.
    void update();
    void updateSpawnPoint(double x, double y) override;
    void restart();
    void destroy();
    void playSound(int id) override;

    const std::vector<groundEntry>& collisionPoint() const override { return _collisionPoint; }
    const std::vector<railLine>& railPoint() const override { return _railPoint; }
    biker* bike() const override { return _bike.get(); }
    rt::MovieClip& rideArea() const override { return *gameArea; }
    Main* main() const { return _main; }
    double spawnX() const override { return _spawnX; }

    // State for the screen's tests, tools and benchmarks.
    const std::vector<std::shared_ptr<gameObject>>& objects() const { return gameObjects; }
    const std::vector<std::shared_ptr<rt::Sprite>>& sprites() const { return spriteList; }
    int currentScore() const { return score; }
    int tokens() const { return collectAble; }
    int tokensInLevel() const { return collectAbleMax; }
    int lives() const { return life; }
    int targetScore() const { return topScore; }
    bool paused() const { return !gameResume; }
    bool racing() const { return stillInRace; }
    bool riderAlive() const { return bikeAlive; }
    bool countingDown() const { return startCountEnd; }
    int countdownLeft() const { return gameEndTimer; }
    double spawnPointY() const { return spawnY; }
    int leftLimit() const { return _leftLimit; }
    int rightLimit() const { return _rightLimit; }
    double rightAreaLimit() const { return areaLimitRight; }
    bool destroyed() const { return _main == nullptr; }

  private:
    void moregameHandler(rt::MouseEvent& event);
    void muteHandler(rt::MouseEvent& event);
    void updateMute();
    void drawPie(int percent);
    void keyUpHandler(rt::KeyboardEvent& event);
    void keyDownHandler(rt::KeyboardEvent& event);
    void pauseClick(rt::MouseEvent& event);
    void onEnterFrame(rt::Event& event);
    void updateMedals(bool noCrashMedal, bool scoreMedal, bool tokenMedal);
    void updateGameObjects();
    void addBike(double x, double y);
    void addArrow(double x, double y, double rotation, double force);
    void addStar(double x, double y, double rotation);
    void addCollectable(double x, double y, double rotation);
    void addSpeed(double x, double y, double radius, bool slow);
    void loadLevel(const LevelDocument& doc);
    // loadLevel's steps, one per document section, in the order it takes them.
    void addDangers(const std::vector<LevelDocument::Danger>& dangers);
    void addCars(const std::vector<LevelDocument::Car>& cars);
    void addGrounds(const std::vector<LevelDocument::Ground>& grounds);
    void addScenery(const std::vector<LevelDocument::Object>& objects);
    void addCheckPoints(const std::vector<LevelDocument::CheckPoint>& checkPoints);
    void addRails(const std::vector<LevelDocument::Rail>& rails);
    void addPickups(const std::vector<LevelDocument::Pickup>& pickups);
    void addSpeeds(const std::vector<LevelDocument::Speed>& speeds);
    template <class T>
    void addObject(const std::shared_ptr<T>& object);

    Main* _main;
    std::vector<groundEntry> _collisionPoint;
    std::vector<railLine> _railPoint;
    std::vector<std::shared_ptr<gameObject>> gameObjects;
    std::vector<std::shared_ptr<rt::Sprite>> spriteList;
    std::vector<std::shared_ptr<rt::Bitmap>> bitmapList;
    std::unique_ptr<biker> _bike;
    bool readyDetect = true;
    bool gameResume = true;
    bool stillInRace = true;
    bool bikeAlive = true;
    int gameEndTimer = 40;
    bool startCountEnd = false;
    double areaLimitRight = std::numeric_limits<double>::denorm_min();
    std::shared_ptr<rt::Bitmap> background;
    double _spawnX = std::numeric_limits<double>::quiet_NaN();
    double spawnY = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<PAUSESCREEN> pauseScreen;
    int score = 0;
    int collectAble = 0;
    int collectAbleMax = 0;
    int collectPoint = 0;
    int scorePoint = 0;
    bool noCrash = true;
    int _rightLimit = 0;
    int _leftLimit = 0;
    int life = 3;
    int topScore = 0;
    std::shared_ptr<KeyMode> _keyMode;
    // miniMap's progress bar, looked up once.
    std::shared_ptr<rt::MovieClip> playerBar;
};

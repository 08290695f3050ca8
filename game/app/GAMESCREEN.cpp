/*
 * Runs one level. The constructor builds the level through loadLevel, finds the authored HUD
 * children, sets the lives from the level index and registers frame, button and stage key
 * listeners. On each frame, update steps the rider, redraws the minimap bar, moves the camera and
 * updates the level objects. Once a finish or crash starts the countdown, update waits 40 frames
 * and then goes to the result screen, restarts from the last checkpoint or goes to game over.
 * Level objects call back through the PlayScreen overrides to add score, tokens, captions and
 * checkpoints or to report a crash. destroy removes the listeners and display links and clears
 * _main, which update and destroy check first.
 */
#include "game/app/GAMESCREEN.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/app/KeyMode.h"
#include "game/app/Main.h"
#include "game/app/PAUSESCREEN.h"
#include "game/app/levelArt.h"
#include "game/app/namedChild.h"
#include "game/app/symbolArt.h"
#include "game/level/LEVELDATA.h"
#include "game/objects/bikerDead.h"
#include "game/objects/crashScreen.h"
#include "game/objects/gameObject.h"
#include "game/objects/trickName.h"
#include "game/ride/RiderKeys.h"
#include "game/ride/biker.h"
#include "game/sound/soundHandler.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"
#include "runtime/display/Stage.h"
#include "runtime/value/Conversions.h"

namespace {

// Frames the finish or crash countdown waits before acting; restart reloads gameEndTimer with this
// value.
constexpr int END_FRAMES = 40;
constexpr double MINIMAP_WIDTH = 270;  // minimap bar width at the finish, pixels
constexpr double PIE_RADIUS = 15;
constexpr double PIE_STEP = 0.0628318530717959;  // 2 pi / 100: one step per percent

template <class T>
std::shared_ptr<T> authoredChild(const rt::DisplayObjectContainer& owner, const char* name) {
    return namedChild<T>(owner, name, "GAMESCREEN");
}

// Checks the index before asking for the document: with a COUNT of 7, level 7 throws out_of_range,
// so the delegating constructor never starts building for it.
const LevelDocument& levelDocument(int level) {
    if (level < 0 || level >= LEVELDATA::COUNT) {
        throw std::out_of_range("GAMESCREEN: no level document for level index " +
                                std::to_string(level));
    }
    return LEVELDATA::document(level);
}

// Everything the level can show starts being drawn before it is built: the art every level
// shows (already started when the game started) and the level's own objects and scenery, asked
// for last so that it is drawn first.
std::shared_ptr<rt::BitmapData> backgroundWithLevelArt(const LevelDocument& level) {
    symbolArt::prepare(levelArt::shared());
    symbolArt::prepare(levelArt::own(level));
    // The background is 800 wide, the same width update uses as the screen's right edge when it
    // places the camera.
    return rt::getDefinitionByName("bg_pack1").create<rt::BitmapData>({800, 480});
}

}  // namespace

// Delegating looks the level document up, and checks its index, before any member or child is
// built; main must not be null.
GAMESCREEN::GAMESCREEN(Main* main) : GAMESCREEN(main, levelDocument(main->level)) {}

GAMESCREEN::GAMESCREEN(Main* main, const LevelDocument& level)
    : background(std::make_shared<rt::Bitmap>(backgroundWithLevelArt(level), "auto", false)) {
    symbolArt::populate(*this, "GAMESCREEN");
    pause_but = authoredChild<rt::MovieClip>(*this, "pause_but");
    life_txt = authoredChild<rt::TextField>(*this, "life_txt");
    score_txt = authoredChild<rt::TextField>(*this, "score_txt");
    token_txt = authoredChild<rt::TextField>(*this, "token_txt");
    miniMap = authoredChild<rt::MovieClip>(*this, "miniMap");
    rad_mc = authoredChild<rt::MovieClip>(*this, "rad_mc");
    mute_mc = authoredChild<rt::MovieClip>(*this, "mute_mc");
    moregame_but = authoredChild<rt::SimpleButton>(*this, "moregame_but");
    bg_mc = authoredChild<rt::MovieClip>(*this, "bg_mc");
    lvl_txt = authoredChild<rt::TextField>(*this, "lvl_txt");
    gameArea = authoredChild<rt::MovieClip>(*this, "gameArea");
    playerBar = authoredChild<rt::MovieClip>(*miniMap, "player_mc");
    // _main is set before loadLevel, which reads the level's target score through it.
    _main = main;

    loadLevel(level);
    lvl_txt->setText("lvl " + std::to_string(_main->level + 1));
    // Levels 0 to 4, shown as lvl 1 to 5, start with 3 lives and later ones with 5; the header's
    // default is always overwritten here.
    life = _main->level <= 4 ? 3 : 5;
    life_txt->setText(std::to_string(life));

    // The pause screen is added hidden, and doPause calls addChild on it again each time it shows
    // it.
    pauseScreen = std::make_shared<PAUSESCREEN>(this);
    pauseScreen->setVisible(false);
    addChild(pauseScreen);

    addEventListener(rt::Event::ENTER_FRAME, rt::Listener::bind(this, &GAMESCREEN::onEnterFrame));
    pause_but->addEventListener(rt::MouseEvent::CLICK,
                                rt::Listener::bind(this, &GAMESCREEN::pauseClick));
    // Key listeners are added only when Main::Gstage is set, so without a stage the rider cannot
    // jump or pedal; destroy makes the same check before removing them.
    if (const auto& stage = Main::Gstage) {
        stage->addEventListener(rt::KeyboardEvent::KEY_DOWN,
                                rt::Listener::bind(this, &GAMESCREEN::keyDownHandler));
        stage->addEventListener(rt::KeyboardEvent::KEY_UP,
                                rt::Listener::bind(this, &GAMESCREEN::keyUpHandler));
    }
    mute_mc->addEventListener(rt::MouseEvent::CLICK,
                              rt::Listener::bind(this, &GAMESCREEN::muteHandler));
    moregame_but->addEventListener(rt::MouseEvent::CLICK,
                                   rt::Listener::bind(this, &GAMESCREEN::moregameHandler));
    updateMute();

    _keyMode = std::make_shared<KeyMode>(Main::Gstage);
    addChild(_keyMode);
    // What the first frame shows was taken as it was made. The level's own art is all drawn
    // before play; the art every level shows had the menus' time and finishes meanwhile, each
    // clip frame taken when it is first shown.
    symbolArt::finishPreparing(levelArt::own(level));
}

GAMESCREEN::~GAMESCREEN() = default;

void GAMESCREEN::moregameHandler(rt::MouseEvent&) {
    Main::showMoreGameForce();
}

void GAMESCREEN::muteHandler(rt::MouseEvent&) {
    _main->playSound(soundHandler::CLICK);
    _main->toggleMute();
    updateMute();
}

void GAMESCREEN::updateMute() {
    // Frame 2 of mute_mc shows the muted state and frame 1 the unmuted one.
    mute_mc->gotoAndStop(_main->mute() ? 2 : 1);
}

// Draws the red score wedge on rad_mc around its origin. percent is capped at 100, and 100 draws a
// full circle. Otherwise the fan from the origin goes through n points on the circle, so 25
// percent ends at step 24, about 86 degrees. Zero or a negative value leaves only the moveTo,
// which draws an empty wedge.
void GAMESCREEN::drawPie(int percent) {
    int n = std::min(percent, 100);
    auto& g = rad_mc->graphics();
    g.clear();
    g.beginFill(0xFF0000, 1);
    g.moveTo(0, 0);
    if (n == 100) {
        g.drawCircle(0, 0, PIE_RADIUS);
    } else {
        // From the positive x axis towards positive y; the wedge for n percent spans n - 1 steps.
        for (int i = 0; i < n; ++i) {
            g.lineTo(PIE_RADIUS * std::cos(i * PIE_STEP), PIE_RADIUS * std::sin(i * PIE_STEP));
        }
    }
    g.endFill();
}

void GAMESCREEN::pauseClick(rt::MouseEvent& event) {
    doPause(&event);
}

// Toggles the pause; update does nothing while gameResume is false. On resume, the trick animation
// restarts only if it has not reached its last frame, and the bike clip only if it is off frame 1,
// so finished or resting animations stay stopped. This method uses _bike, which destroy clears.
void GAMESCREEN::doPause(rt::MouseEvent*) {
    _main->playSound(soundHandler::CLICK);
    gameResume = !gameResume;
    auto trickAnimation =
        std::dynamic_pointer_cast<rt::MovieClip>(_bike->trick()->getChildByName("mc"));
    if (!gameResume) {
        if (trickAnimation)
            trickAnimation->stop();
        _bike->bmx()->stop();
        addChild(pauseScreen);
        pauseScreen->setVisible(true);
    } else {
        if (trickAnimation && trickAnimation->currentFrame() != trickAnimation->totalFrames()) {
            trickAnimation->play();
        }
        if (_bike->bmx()->currentFrame() != 1)
            _bike->bmx()->play();
        pauseScreen->setVisible(false);
    }
}

// Releasing the pedal key sets the bike's speed to 22. Releasing any key re-arms readyDetect,
// which keyDownHandler clears on each jump, so each key press gives at most one jump.
void GAMESCREEN::keyUpHandler(rt::KeyboardEvent& event) {
    if (!gameResume || !stillInRace)
        return;
    if (event.keyCode == riderKeys::PEDAL)
        _bike->speed(22);
    readyDetect = true;
}

// Places a minimap mark in proportion between _leftLimit (the start x) and _rightLimit (the finish
// x): with limits 0 and 3000, x 1500 lands at 135 on the 270-pixel bar. spriteList keeps the mark
// so destroy can detach it.
void GAMESCREEN::addCheckpointer(double x) {
    auto mark = rt::getDefinitionByName("pointer").create<rt::Sprite>();
    mark->setX((x - _leftLimit) * MINIMAP_WIDTH / (_rightLimit - _leftLimit));
    spriteList.push_back(mark);
    miniMap->addChild(mark);
}

void GAMESCREEN::keyDownHandler(rt::KeyboardEvent& event) {
    if (!gameResume || !stillInRace || !readyDetect)
        return;
    if (event.keyCode != riderKeys::JUMP)
        return;
    _bike->doJump();
    readyDetect = false;
}

// bikeAlive stays true, so when the countdown ends update takes the result branch.
void GAMESCREEN::finish() {
    stillInRace = false;
    startCountEnd = true;
}

// The bikeAlive guard makes a second crash report before restart do nothing. The falling rider
// goes into gameArea so it moves with the camera, and the crash picture goes on the screen itself.
// Both are put in gameObjects, so restart resets them and updateGameObjects removes them once they
// report isDestroy.
void GAMESCREEN::doDead() {
    if (!bikeAlive)
        return;
    _main->playSound(soundHandler::SCREAM);
    bikeAlive = false;
    _bike->alive(false);
    stillInRace = false;
    // The countdown is not rewound: a crash during the finish countdown ends it as a death.
    startCountEnd = true;
    auto picture = gameObject::make<crashScreen>(this);
    auto fall = gameObject::make<bikerDead>(_bike->wheelBack()->x(), _bike->wheelBack()->y(),
                                            _bike->bmx()->rotation(), this);
    gameObjects.push_back(fall);
    gameObjects.push_back(picture);
    gameArea->addChild(fall);
    addChild(picture);
}

// The pie shows the score as a percentage of topScore, the level's target, and stays full once
// drawPie's cap of 100 is passed.
void GAMESCREEN::getScore(int points) {
    score += points;
    drawPie(rt::toInt32(score * 100.0 / topScore));
    score_txt->setText(std::to_string(score));
}

void GAMESCREEN::playSound(int id) {
    _main->playSound(id);
}

void GAMESCREEN::getCollectable() {
    _main->playSound(soundHandler::TOKEN);
    collectAble += 1;
    // The text reads as collected over total, for example 3/5.
    token_txt->setText(std::to_string(collectAble) + "/" + std::to_string(collectAbleMax));
}

void GAMESCREEN::addTrickText(int trick) {
    auto caption = gameObject::make<trickName>(trick, this);
    caption->setX(_bike->globalX());
    caption->setY(_bike->globalY());
    gameObjects.push_back(caption);
    addChild(caption);
}

void GAMESCREEN::onEnterFrame(rt::Event&) {
    // The last step may tear the screen down and drop its owner's reference.
    auto keepAlive = shared_from_this();
    update();
}

void GAMESCREEN::update() {
    // destroy clears _main, so any frame after destroy does nothing.
    if (!gameResume || _main == nullptr)
        return;
    _bike->update();

    const auto& wheel = *_bike->wheelBack();
    auto& bar = playerBar->graphics();
    bar.clear();
    bar.beginFill(0x0038AA);
    // The bar width is the back wheel's progress from _leftLimit, clamped at _rightLimit and
    // scaled to 270 pixels: with start 0 and finish 3000, a wheel at 750 gives 67.5. Past the
    // finish the bar stays full.
    double span = static_cast<double>(_rightLimit) - _leftLimit;
    bar.drawRect(
        0, 0, (std::min<double>(_rightLimit, wheel.x()) - _leftLimit) * MINIMAP_WIDTH / span, 13);

    // Camera: the back wheel stays at stage (200, 240) until the level's right end reaches the
    // screen's right edge.
    gameArea->setX(std::max(800 - areaLimitRight, 200 - wheel.x()));
    // Vertically the camera has no limit, so the back wheel is always held at stage y 240.
    gameArea->setY(240 - wheel.y());

    updateGameObjects();

    if (!startCountEnd)
        return;
    // The countdown starts at 40, reaches 0 on the 40th frame after a finish or crash, and the
    // outcome runs on the 41st.
    if (gameEndTimer != 0) {
        gameEndTimer -= 1;
        return;
    }
    // A live rider at the end of the countdown has finished. levelMax grows by one only when this
    // level is the highest reached. Medals are merged in, and Main builds the result screen before
    // this screen tears itself down.
    if (bikeAlive) {
        if (_main->level == _main->levelMax)
            _main->levelMax += 1;
        updateMedals(noCrash, score >= topScore, collectAble == collectAbleMax);
        _main->initResult();
        destroy();
    } else if (life != 0) {
        restart();
        life -= 1;
        life_txt->setText(std::to_string(life));
    } else {
        _main->initGameOver();
        destroy();
    }
}

// Medals only ever turn on: a flag passed as false leaves whatever an earlier ride earned. The
// level's entry is copied, changed and stored back.
void GAMESCREEN::updateMedals(bool noCrashMedal, bool scoreMedal, bool tokenMedal) {
    auto medals = _main->medalData[_main->level];
    if (noCrashMedal)
        medals[0] = true;
    if (scoreMedal)
        medals[1] = true;
    if (tokenMedal)
        medals[2] = true;
    _main->medalData[_main->level] = medals;
}

// Records the score and tokens as they stand, so restart can take back anything gained after this
// point, and records the point the rider returns to.
void GAMESCREEN::updateSpawnPoint(double x, double y) {
    collectPoint = collectAble;
    scorePoint = score;
    _spawnX = x;
    spawnY = y;
}

// Rolls the score and tokens back to their values at the checkpoint and loses the no-crash medal
// for this ride. It re-arms every flag and the 40-frame countdown, puts the rider back at the
// spawn point and resets every level object. life is not changed here; update lowers it after this
// call.
void GAMESCREEN::restart() {
    collectAble = collectPoint;
    score = scorePoint;
    noCrash = false;
    readyDetect = gameResume = stillInRace = bikeAlive = true;
    gameEndTimer = END_FRAMES;
    startCountEnd = false;
    _bike->reset(_spawnX, spawnY);
    pauseScreen->setVisible(false);
    score_txt->setText(std::to_string(score));
    token_txt->setText(std::to_string(collectAble) + "/" + std::to_string(collectAbleMax));
    life_txt->setText(std::to_string(life));
    drawPie(rt::toInt32(score * 100.0 / topScore));
    for (std::size_t i = 0; i < gameObjects.size(); ++i)
        gameObjects[i]->reset();
}

void GAMESCREEN::destroy() {
    if (_main == nullptr)
        return;  // already torn down
    // Leaving the parent may drop the last owner (a pause-screen button tears the screen down
    // from its own click handler).
    auto keepAlive = shared_from_this();
    // The background and every scenery bitmap are detached and their bitmap data disposed; level
    // objects get their own destroy first.
    bg_mc->removeChild(background);
    background->bitmapData()->dispose();
    for (auto& object : gameObjects)
        object->destroy();
    for (auto& sprite : spriteList) {
        if (auto* holder = sprite->parent())
            holder->removeChild(sprite);
    }
    for (auto& bitmap : bitmapList) {
        if (auto* holder = bitmap->parent())
            holder->removeChild(bitmap);
        bitmap->bitmapData()->dispose();
    }
    spriteList.clear();
    bitmapList.clear();
    gameObjects.clear();
    _railPoint.clear();
    _collisionPoint.clear();
    _bike->destroy();
    gameArea->graphics().clear();

    removeEventListener(rt::Event::ENTER_FRAME,
                        rt::Listener::bind(this, &GAMESCREEN::onEnterFrame));
    if (const auto& stage = Main::Gstage) {
        stage->removeEventListener(rt::KeyboardEvent::KEY_DOWN,
                                   rt::Listener::bind(this, &GAMESCREEN::keyDownHandler));
        stage->removeEventListener(rt::KeyboardEvent::KEY_UP,
                                   rt::Listener::bind(this, &GAMESCREEN::keyUpHandler));
    }
    if (auto* holder = parent())
        holder->removeChild(this);
    // The pause screen's tear-down plays its click through the owner, still set here.
    pauseScreen->destroy();
    // Clearing _main marks the screen as destroyed for destroyed() and for the guards in update
    // and destroy; background and _bike are released after it.
    _main = nullptr;
    background = nullptr;
    _bike = nullptr;
}

// An object that reports isDestroy is destroyed and erased in place. Stepping i and n back keeps
// the next object from being skipped: erasing index 2 of 5 moves the old index 3 to 2, which the
// loop visits next.
void GAMESCREEN::updateGameObjects() {
    // Objects appended during the pass (a crash, a caption) are first updated next frame.
    std::size_t n = gameObjects.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Appending may move the vector's storage, never the objects it holds.
        gameObject* object = gameObjects[i].get();
        if (object->isDestroy()) {
            object->destroy();
            gameObjects.erase(gameObjects.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
            --n;
        } else {
            object->update();
        }
    }
}

/*
 * Runs the game's start-up and screen switching, and keeps the saved progress and high score.
 * Class statics are set per runtime by classInitializer, which the constructor triggers before it
 * reads the live stage, loads the save record, shows the main menu and, off the debug path, starts
 * the device extension. Two static timers and the server check start from the constructor; the
 * destructor stops and drops the timers. Progress goes through the store named by saveName, read
 * at start and written on each result. High score and level go through the store named by
 * gameName, which gets a status listener when a flush is pending.
 */
#include "game/app/Main.h"

#include <iostream>

#include "extension/facade/GCExtension.h"
#include "game/app/GAMEOVER.h"
#include "game/app/GAMESCREEN.h"
#include "game/app/LEVELSELECT.h"
#include "game/app/MAINMENU.h"
#include "game/app/Molvi.h"
#include "game/app/RESULT.h"
#include "game/app/SavedProgress.h"
#include "game/sound/soundHandler.h"
#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/RuntimeClasses.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageScaleMode.h"
#include "runtime/events/Function.h"
#include "runtime/events/NetStatusEvent.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/storage/SharedObjectFlushStatus.h"
#include "runtime/system/Capabilities.h"
#include "runtime/utils/Timer.h"
#include "runtime/value/Conversions.h"

// These are zero-initialized storage; their start values come from classInitializer at the first
// use of Main in each runtime.
bool Main::isDebug;
rt::Stage* Main::Gstage;
std::shared_ptr<Molvi> Main::ads;
std::string Main::version;
std::string Main::lang;
std::uint32_t Main::totalMemory;
std::shared_ptr<rt::Timer> Main::updateTimer;
std::shared_ptr<rt::Timer> Main::adTimer;

std::string Main::gameName;
std::string Main::boardName;
std::string Main::baseUrl;
std::string Main::serverUrl;
std::shared_ptr<rt::XML> Main::myxml;
std::shared_ptr<rt::URLLoader> Main::loader;
std::string Main::updateType;
std::string Main::updateTitle;
std::string Main::updateMsg;
std::string Main::updateUrl;
std::string Main::updateOK;
std::string Main::updateNO;
std::string Main::serverPara;
std::string Main::action;
bool Main::connectingSever;
bool Main::severHideAd;
std::int32_t Main::severHideAdSec;
std::int32_t Main::localHideAdSec;
std::int32_t Main::showMoreGamesHZ;
std::int32_t Main::showMoreGameCnt;
std::uint32_t Main::linkServerCnt;
std::uint32_t Main::rateCnt;
std::uint32_t Main::levelCnt;

void Main::ensureClassInitialized() {
    rt::classRegistry().initializeOnce("Main", classInitializer);
}

void Main::classInitializer() {
    isDebug = true;
    Gstage = nullptr;
    ads = nullptr;
    version = "1.0";
    lang = "en";
    totalMemory = 0;
    // A timer still held when this runs is stopped before its pointer is cleared, so it fires no
    // more.
    if (updateTimer)
        updateTimer->stop();
    if (adTimer)
        adTimer->stop();
    updateTimer = nullptr;
    adTimer = nullptr;

    gameName = "Skarv";
    boardName = "com.mirel.tanq.board.Skarv";
    baseUrl = configuredBaseUrl();
    serverUrl = "";
    myxml = nullptr;
    loader = nullptr;
    updateType = "No";
    updateTitle = "";
    updateMsg = "";
    updateUrl = "";
    updateOK = "";
    updateNO = "";
    serverPara = "no";
    action = "no";
    connectingSever = false;
    severHideAd = false;
    severHideAdSec = 0;
    localHideAdSec = 0;
    showMoreGamesHZ = 2;
    showMoreGameCnt = 1;
    linkServerCnt = 0;
    rateCnt = 0;
    levelCnt = 0;
}

// medalData starts as LEVEL_COUNT triples of false, which is what the first save writes when no
// flagged record exists.
Main::Main() : medalData(LEVEL_COUNT, MedalTriple{false, false, false}), stage_(nullptr) {
    // This runs before any static is read or set here, so values such as isDebug and version start
    // from their class defaults.
    ensureClassInitialized();
    stage_ = rt::Stage::current();
    if (!stage_)
        throw rt::Error("Main needs the stage: create the rt::Stage first");

    stage_->setScaleMode(rt::StageScaleMode::EXACT_FIT);
    Gstage = stage_;
    ads = std::make_shared<Molvi>();
    sh = std::make_shared<soundHandler>();
    loadData();
    initIntro();

    // Focus goes to the stage at start and again each time the stage reports focus out.
    returnFocus(nullptr);
    stage_->addEventListener(rt::FocusEvent::FOCUS_OUT, rt::Listener([this](rt::Event& e) {
                                 returnFocus(static_cast<rt::FocusEvent*>(&e));
                             }));

    // On an ARM CPU debug mode is switched off, which enables the extension calls below.
    if (rt::Capabilities::cpuArchitecture() == "ARM")
        isDebug = false;
    if (!isDebug) {
        ext::GCExtension::init();
        ext::GCExtension::setResolution(
            static_cast<std::uint32_t>(rt::toInt32(rt::Capabilities::screenResolutionX())),
            static_cast<std::uint32_t>(rt::toInt32(rt::Capabilities::screenResolutionY())));
        ext::GCExtension::showAds();
        ext::GCExtension::setStatusEventHandle(rt::Function(
            [](const rt::Value& statusLevel) { onStatusEvent(statusLevel.toString()); }));
        // The current version is kept when the extension returns none.
        version = ext::GCExtension::getAppVersion().value_or(version);
        ext::GCExtension::appDebug(version);
        // The language and memory queries are the only guarded calls of the start-up.
        try {
            getLang();
            totalMemory = getMem();
        } catch (const std::exception&) {
        }
    }

    // A timer is created only when none is held: 5000 ms for the update check and 1000 ms for the
    // ad timer.
    if (!updateTimer) {
        updateTimer = std::make_shared<rt::Timer>(5000);
        updateTimer->addEventListener(rt::TimerEvent::TIMER, updateTimerListener());
        updateTimer->start();
    }
    if (!adTimer) {
        adTimer = std::make_shared<rt::Timer>(1000);
        adTimer->addEventListener(rt::TimerEvent::TIMER, adTimerListener());
        adTimer->start();
    }
    LoadXML();
    // The perspective is set once this clip reaches the stage, because it needs root().
    addEventListener(rt::Event::ADDED_TO_STAGE,
                     rt::Listener::bind(this, &Main::__setPerspectiveProjection_));
}

// The statics that hold runtime objects (clips, timers, the loader) go with the one Main, while
// the runtime that registered them still exists.
Main::~Main() {
    if (updateTimer)
        updateTimer->stop();
    if (adTimer)
        adTimer->stop();
    updateTimer = nullptr;
    adTimer = nullptr;
    ads = nullptr;
    myxml = nullptr;
    loader = nullptr;
    // Gstage is cleared only while it still points to this Main's stage, so one set by a newer
    // Main is kept.
    if (Gstage == stage_)
        Gstage = nullptr;
}

const rt::Listener& Main::updateTimerListener() {
    static const rt::Listener listener(
        [](rt::Event& e) { updateTimerRun(static_cast<rt::TimerEvent&>(e)); });
    return listener;
}

const rt::Listener& Main::adTimerListener() {
    static const rt::Listener listener(
        [](rt::Event& e) { adTimerRun(static_cast<rt::TimerEvent&>(e)); });
    return listener;
}

const rt::Listener& Main::flushStatusListener() {
    // onFlushStatus removes this same instance from the store once a pending flush answers.
    static const rt::Listener listener([](rt::Event& e) { onFlushStatus(e); });
    return listener;
}

// ---- screen flow ----

void Main::initIntro() {
    initMainMenu();
}

void Main::initMainMenu() {
    addChild(std::make_shared<MAINMENU>(this));
}

void Main::initLevelSelect() {
    addChild(std::make_shared<LEVELSELECT>(this));
}

void Main::initGame() {
    addChild(std::make_shared<GAMESCREEN>(this));
}

void Main::initResult() {
    // The prompt and the save both happen before the result screen is added; the game-over path
    // saves nothing.
    endOfLevelPrompt();
    saveData();
    addChild(std::make_shared<RESULT>(this));
}

void Main::initGameOver() {
    endOfLevelPrompt();
    addChild(std::make_shared<GAMEOVER>(this));
}

// ---- sound ----

void Main::playSound(int id) {
    sh->playSfx(id);
}
void Main::toggleMute() {
    sh->toggleMute();
}
bool Main::mute() const {
    return sh->mute();
}

void Main::returnFocus(rt::FocusEvent*) {
    // The event is not used, so the start-up can call this with null.
    stage_->setFocus(stage_);
}

void Main::__setPerspectiveProjection_(rt::Event&) {
    rt::DisplayObject* r = root();
    // Without a root nothing is set.
    if (!r)
        return;
    rt::PerspectiveProjection& p = r->perspectiveProjection();
    p.fieldOfView = 55;
    p.projectionCenter = rt::Point(275, 200);
}

// ---- save data ----

namespace {

rt::Value medalsToValue(const std::vector<Main::MedalTriple>& medals) {
    // Builds one three-element array per level in medalData order, for example [[true, false,
    // false], ...].
    rt::Value list = rt::Value::array();
    for (const Main::MedalTriple& m : medals) {
        list.push(rt::Value::array({m[0], m[1], m[2]}));
    }
    return list;
}

}  // namespace

void Main::loadData() {
    auto so = rt::SharedObject::getLocal(saveName);
    // When the store left the record unread, saves count as already reported and the in-memory
    // defaults are used.
    if (so->recordLeftUnread()) {
        // The store has told the player that the record is left as it is and that this run
        // is not saved; every save would fail for that reason, so none is reported again.
        saveFailureReported_ = true;
        return;
    }
    const rt::Value data = so->data();
    if (data.get("loadAble").toBoolean() != true) {
        // Progress without the flag is not used: the first record replaces it.
        const std::string lost = SavedProgress::unflaggedProgress(data);
        if (!lost.empty())
            std::cerr << SavedProgress::notice({lost}) << "\n";
        // Writes the defaults with the flag set, so the next start reads this record.
        saveData();
        return;
    }
    SavedProgress progress = SavedProgress::read(data, LEVEL_COUNT);
    levelMax = progress.levelMax;
    medalData = std::move(progress.medalData);
    // The repair is made in memory only: the record is written when a level is finished, so it
    // is reported at each start until then.
    if (!progress.repairs.empty())
        std::cerr << SavedProgress::notice(progress.repairs) << "\n";
}

void Main::saveData() {
    auto so = rt::SharedObject::getLocal(saveName);
    rt::Value data = so->data();
    // loadAble is the flag loadData checks before it uses levelMax and medalData.
    data.set("loadAble", true);
    data.set("levelMax", levelMax);
    data.set("medalData", medalsToValue(medalData));
    // A store that cannot be written (a full or read-only disk) must not end the game before the
    // result screen: the progress stays in memory for this run, and the record on disk keeps its
    // last good state.
    try {
        // A minimum size of 0 asks for no space beyond the data itself.
        so->flush(0);
        // Success clears the flag, so a later failure is reported again: fail, fail, succeed, fail
        // prints two messages.
        saveFailureReported_ = false;
    } catch (const rt::Error& e) {
        if (!saveFailureReported_) {
            std::cerr << "bmx: your progress could not be saved (" << e.what()
                      << "); play goes on and the next finished level tries again\n";
        }
        saveFailureReported_ = true;
    }
}

namespace {

// Flushes with room for 10000 bytes; an error is ignored (the value stays in the store), and a
// pending answer waits for the store's status event.
void flushWithOutcome(rt::SharedObject& so, const rt::Listener& onStatus) {
    std::string outcome;
    try {
        // A flush that throws leaves outcome empty, so no listener is added.
        outcome = so.flush(10000);
    } catch (const std::exception&) {
    }
    // Only a pending flush waits; onFlushStatus then removes the listener on the first status
    // event.
    if (outcome == rt::SharedObjectFlushStatus::PENDING) {
        so.addEventListener(rt::NetStatusEvent::NET_STATUS, onStatus);
    }
}

}  // namespace

void Main::commitHighScore(double score) {
    auto so = rt::SharedObject::getLocal(gameName);
    rt::Value data = so->data();
    const rt::Value stored = data.get("highScore");
    // The score is reported only when it is positive and either no score is stored or it beats the
    // stored one. With 5000 stored, a score of 6000 is reported and 4000 is not. Reporting also
    // needs a non-debug run and a signed-in player.
    if (score > 0 && (stored.isNullish() || stored.toNumber() < score)) {
        if (!isDebug && ext::GCExtension::isAuthenticated()) {
            ext::GCExtension::reportScore(boardName, rt::toInt32(score));
        }
    }
    data.set("highScore", score);
    flushWithOutcome(*so, flushStatusListener());
}

void Main::commitHighLevel(double level) {
    // The negated test also rejects NaN, which fails every comparison.
    if (!(level >= 0))
        return;
    auto so = rt::SharedObject::getLocal(gameName);
    so->data().set("highLevel", level);
    flushWithOutcome(*so, flushStatusListener());
}

std::int32_t Main::getHighScore() {
    const rt::Value stored = rt::SharedObject::getLocal(gameName)->data().get("highScore");
    // An absent high score reads as 0.
    return stored.isNullish() ? 0 : stored.toInt();
}

std::int32_t Main::getLevel() {
    const rt::Value stored = rt::SharedObject::getLocal(gameName)->data().get("highLevel");
    if (stored.isNullish()) {
        // An absent level is stored as 1 and returned, so later reads find it.
        commitHighLevel(1);
        return 1;
    }
    return stored.toInt();
}

void Main::onFlushStatus(rt::Event&) {
    // Uses the same listener instance that flushWithOutcome added, so the removal matches it.
    rt::SharedObject::getLocal(gameName)->removeEventListener(rt::NetStatusEvent::NET_STATUS,
                                                              flushStatusListener());
}

// The server command check and the prompts are in Main_serverCheck.cpp.

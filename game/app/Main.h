#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/events/FocusEvent.h"
#include "runtime/events/TimerEvent.h"
#include "runtime/value/Value.h"

namespace rt {
class Stage;
class Timer;
class XML;
class URLLoader;
}  // namespace rt

class soundHandler;
class Molvi;

// The document class: builds the stage set-up, the sound handler and the save data, shows the
// main menu and switches between the screens. Screens keep a plain pointer to the one Main,
// which outlives them all (it is a child of the stage for the whole run).
class Main : public rt::MovieClip {
  public:
    // One level's medals: [no crash, target score reached, all tokens collected].
    using MedalTriple = std::array<bool, 3>;
    static constexpr int LEVEL_COUNT = 15;

    // ---- statics: start-up ----
    static bool isDebug;
    static rt::Stage* Gstage;
    static std::shared_ptr<Molvi> ads;
    static std::string version;
    static std::string lang;
    static std::uint32_t totalMemory;
    static std::shared_ptr<rt::Timer> updateTimer;
    static std::shared_ptr<rt::Timer> adTimer;

    // ---- statics: server command check and prompts ----
    static std::string gameName;
    static std::string boardName;
    static std::string baseUrl;
    static std::string serverUrl;
    static std::shared_ptr<rt::XML> myxml;
    static std::shared_ptr<rt::URLLoader> loader;
    static std::string updateType;
    static std::string updateTitle;
    static std::string updateMsg;
    static std::string updateUrl;
    static std::string updateOK;
    static std::string updateNO;
    static std::string serverPara;
    static std::string action;
    static bool connectingSever;
    static bool severHideAd;
    static std::int32_t severHideAdSec;
    static std::int32_t localHideAdSec;
    static std::int32_t showMoreGamesHZ;
    static std::int32_t showMoreGameCnt;
    static std::uint32_t linkServerCnt;
    static std::uint32_t rateCnt;
    static std::uint32_t levelCnt;

    // The class initializer: sets every static to its start value. It runs once per runtime, at
    // the first use of Main in that runtime (see ensureClassInitialized).
    static void classInitializer();
    // The first use of Main in the current runtime runs classInitializer; later calls do nothing.
    // The constructor calls it; so does code that sets a static before the first Main is built.
    static void ensureClassInitialized();

    // Runs the whole start-up on the live stage (rt::Stage::current()), which the caller then
    // adds this Main to.
    Main();
    ~Main() override;

    // ---- instance fields ----
    const std::string saveName = "Skarv";
    const std::vector<std::int32_t> topscoreList = {3800,  8400,  11000, 13800, 10400,
                                                    11500, 17500, 16000, 14800, 17000,
                                                    15000, 17000, 16800, 19000, 19800};
    std::shared_ptr<soundHandler> sh;
    std::int32_t level = 0;
    std::int32_t levelMax = 0;
    std::vector<MedalTriple> medalData;

    // ---- screen flow ----
    void initIntro();
    void initMainMenu();
    void initLevelSelect();
    void initGame();
    void initResult();
    void initGameOver();

    // ---- sound pass-through ----
    void playSound(int id);
    void toggleMute();
    bool mute() const;

    // Gives the keyboard focus back to the stage (event may be null).
    void returnFocus(rt::FocusEvent* event);
    void __setPerspectiveProjection_(rt::Event& event);

    // ---- save data: high score and level ----
    static void commitHighScore(double score);
    static void commitHighLevel(double level);
    static std::int32_t getHighScore();
    static std::int32_t getLevel();
    static void onFlushStatus(rt::Event& event);

    // ---- server command check and prompts ----
    static void LoadXML();
    static void updateTimerRun(rt::TimerEvent& event);
    static void adTimerRun(rt::TimerEvent& event);
    static void onComplete(rt::Event& event);
    static void onIOError(rt::Event& event);
    static void onSecurityError(rt::Event& event);
    static bool showWindow();
    static bool showMoreGame();
    static bool showMoreGameForce();
    static void rateForGame();
    static std::string getLang();
    static std::uint32_t getMem();
    static void showLeaderBoard();
    static void onStatusEvent(const std::string& level);
    // Run by initResult and initGameOver before their screen is added.
    static void endOfLevelPrompt();

  private:
    void loadData();
    void saveData();

    // The timer handlers as listeners with a fixed identity, so they can be removed again.
    static const rt::Listener& updateTimerListener();
    static const rt::Listener& adTimerListener();
    static const rt::Listener& flushStatusListener();
    // The version script's address: the --server setting when it is usable, the built-in one
    // without it, "" (the check is off) when it is refused.
    static std::string configuredBaseUrl();

    // The stage of the start-up; Main is put on it right after construction.
    rt::Stage* stage_;
    // Set while saves keep failing, so the player is told once rather than after every level.
    bool saveFailureReported_ = false;
};

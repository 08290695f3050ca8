#include "game/app/Main.h"

#include "game/app/soundHandler.h"

bool Main::isDebug = true;
std::shared_ptr<rt::Stage> Main::Gstage;
std::shared_ptr<Molvi> Main::ads;
std::string Main::version = "1.0";
std::string Main::lang = "en";
std::uint32_t Main::totalMemory = 0;
std::shared_ptr<rt::Timer> Main::updateTimer;
std::shared_ptr<rt::Timer> Main::adTimer;

std::string Main::gameName = "Skarv";
std::string Main::boardName = "com.mirel.tanq.board.Skarv";
std::string Main::baseUrl = "http://127.0.0.1:8642/getVersionsV5.php";
std::string Main::serverUrl;
std::shared_ptr<rt::XML> Main::myxml;
std::shared_ptr<rt::URLLoader> Main::loader;
std::string Main::updateType = "No";
std::string Main::updateTitle;
std::string Main::updateMsg;
std::string Main::updateUrl;
std::string Main::updateOK;
std::string Main::updateNO;
std::string Main::serverPara = "no";
std::string Main::action = "no";
bool Main::connectingSever = false;
bool Main::severHideAd = false;
std::int32_t Main::severHideAdSec = 0;
std::int32_t Main::localHideAdSec = 0;
std::int32_t Main::showMoreGamesHZ = 2;
std::int32_t Main::showMoreGameCnt = 1;
std::uint32_t Main::linkServerCnt = 0;
std::uint32_t Main::rateCnt = 0;
std::uint32_t Main::levelCnt = 0;

void Main::classInitializer() {}

Main::Main(std::shared_ptr<rt::Stage> stage)
    : medalData(LEVEL_COUNT, MedalTriple{false, false, false}), stage_(std::move(stage)) {
    sh = std::make_shared<soundHandler>();
}

Main::~Main() = default;

void Main::initIntro() {
    initMainMenu();
}
void Main::initMainMenu() {}
void Main::initLevelSelect() {}
void Main::initGame() {}
void Main::initResult() {
    endOfLevelPrompt();
    saveData();
}
void Main::initGameOver() {
    endOfLevelPrompt();
}

void Main::playSound(int id) {
    sh->playSfx(id);
}
void Main::toggleMute() {
    sh->toggleMute();
}
bool Main::mute() const {
    return sh->mute();
}

void Main::returnFocus(rt::FocusEvent*) {}
void Main::__setPerspectiveProjection_(rt::Event&) {}

void Main::commitHighScore(double) {}
void Main::commitHighLevel(double) {}
std::int32_t Main::getHighScore() {
    return 0;
}
std::int32_t Main::getLevel() {
    return 1;
}
void Main::onFlushStatus(rt::Event&) {}

void Main::LoadXML() {}
void Main::updateTimerRun(rt::TimerEvent&) {}
void Main::adTimerRun(rt::TimerEvent&) {}
void Main::onComplete(rt::Event&) {}
void Main::onIOError(rt::Event&) {}
void Main::onSecurityError(rt::Event&) {}
bool Main::showWindow() {
    return false;
}
bool Main::showMoreGame() {
    return false;
}
bool Main::showMoreGameForce() {
    return true;
}
void Main::rateForGame() {}
std::string Main::getLang() {
    return lang;
}
std::uint32_t Main::getMem() {
    return 0;
}
void Main::showLeaderBoard() {}
void Main::onStatusEvent(const std::string&) {}
void Main::endOfLevelPrompt() {}

void Main::loadData() {}
void Main::saveData() {}

// The server command check and the prompts of Main: the version-script request
// and its reply, the server dialog, the more-apps and rating prompts of the end
// of a level, the hide-ad countdown and the handler of the extension's status
// levels. Kept apart from Main.cpp, which holds the start-up, the screens and
// the saves.
#include <exception>
#include <iostream>

#include "extension/facade/GCExtension.h"
#include "game/app/Main.h"
#include "game/app/ServerManifest.h"
#include "game/app/ServerRequest.h"
#include "runtime/core/Runtime.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/SecurityErrorEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/utils/Timer.h"
#include "runtime/xml/XML.h"

using ext::GCExtension;

namespace {

// Requests allowed between two counter resets.
constexpr std::uint32_t MAX_REQUESTS = 79;
// Room asked of the store when the "rated" flag is flushed, in bytes.
constexpr int RATED_FLUSH_BYTES = 10000;
// Period of the update timer: every 5000 ms updateTimerRun may start a request. At most 79
// requests then come before the counter stops them.
constexpr double UPDATE_PERIOD_MS = 5000;
// The ad timer ticks once a second, so the hide-ad countdown counts in seconds.
constexpr double AD_PERIOD_MS = 1000;
constexpr const char* DEFAULT_BASE_URL = "http://127.0.0.1:8642/getVersionsV5.php";

// The same static listener is returned on every call, so LoadXML registers one listener each time
// rather than adding a new one per request.
const rt::Listener& completeListener() {
    static const rt::Listener listener([](rt::Event& e) { Main::onComplete(e); });
    return listener;
}
const rt::Listener& ioErrorListener() {
    static const rt::Listener listener([](rt::Event& e) { Main::onIOError(e); });
    return listener;
}
const rt::Listener& securityErrorListener() {
    static const rt::Listener listener([](rt::Event& e) { Main::onSecurityError(e); });
    return listener;
}

// The save record's "rated" equals true (the language's loose equality).
bool hasRated() {
    return rt::SharedObject::getLocal(Main::gameName)->data().get("rated").looseEquals(true);
}

void flushRated(rt::SharedObject& so) {
    try {
        so.flush(RATED_FLUSH_BYTES);
    } catch (const std::exception&) {
        // The flag stays in the object for the rest of the run.
    }
}

// A missing timer is left alone. The pointer is cleared so that the "appActive" branch, which
// builds a timer only when none exists, makes a fresh one later.
void dropTimer(std::shared_ptr<rt::Timer>& timer, const rt::Listener& listener) {
    if (!timer)
        return;
    timer->stop();
    timer->removeEventListener(rt::TimerEvent::TIMER, listener);
    timer = nullptr;
}

}  // namespace

// With no runtime or an empty setting, the default address is used. A setting refused by
// ServerRequest::checkBase gives "", which LoadXML treats as the check being off.
std::string Main::configuredBaseUrl() {
    const std::string setting =
        rt::Runtime::exists() ? rt::Runtime::current().options().server : "";
    if (setting.empty())
        return DEFAULT_BASE_URL;
    if (const auto why = ServerRequest::checkBase(setting)) {
        std::cerr << "bmx: --server \"" << setting << "\" refused: " << *why
                  << "; the game runs without the server check\n";
        return "";
    }
    return setting;
}

void Main::LoadXML() {
    // The count rises before any check, so even calls that send nothing count. On the 80th call it
    // reaches 80 and returns, as does every later call, until a reply with resetLinkServerCnt sets
    // it back to 0.
    ++linkServerCnt;
    if (linkServerCnt > MAX_REQUESTS)
        return;
    // An empty address: the configured one was refused, so the check is off.
    if (baseUrl.empty())
        return;
    // Set only once a request really goes out. updateTimerRun waits while it is true, and each of
    // onComplete, onIOError and onSecurityError clears it.
    connectingSever = true;

    auto so = rt::SharedObject::getLocal(gameName);
    rt::Value data = so->data();
    bool firstInstalled = false;
    // On the first run the record has no "rated", so false is written and flushed. firstInstalled
    // is therefore reported only on this one request.
    if (data.get("rated").isNullish()) {
        data.set("rated", false);
        flushRated(*so);
        firstInstalled = true;
    }

    ServerRequest request;
    request.name = gameName;
    request.language = lang;
    request.version = version;
    request.hasRated = data.get("rated").looseEquals(true);
    request.firstInstalled = firstInstalled;
    request.action = action;
    request.serverPara = serverPara;
    serverUrl = request.address(baseUrl);

    // One loader is built and then reused for every later request.
    if (!loader)
        loader = std::make_shared<rt::URLLoader>();
    // Registering again has no further effect.
    loader->addEventListener(rt::Event::COMPLETE, completeListener());
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, ioErrorListener());
    loader->addEventListener(rt::SecurityErrorEvent::SECURITY_ERROR, securityErrorListener());
    loader->load(rt::URLRequest(serverUrl));
}

void Main::updateTimerRun(rt::TimerEvent&) {
    // A prompt still waiting (updateType other than "No") holds back new requests until showWindow
    // sets it to "No".
    if (updateType == "No" && !connectingSever)
        LoadXML();
}

void Main::onIOError(rt::Event&) {
    connectingSever = false;
}

void Main::onSecurityError(rt::Event&) {
    connectingSever = false;
}

void Main::onComplete(rt::Event&) {
    // A body that is not text, has no complete manifest or does not parse changes
    // nothing.
    std::optional<ServerManifest> m = loader ? ServerManifest::read(loader->data()) : std::nullopt;
    if (!m) {
        connectingSever = false;
        return;
    }
    myxml = std::make_shared<rt::XML>(m->xml);

    // All fields are copied before the action is checked, so a "StopConnect" reply still replaces
    // the prompt texts.
    updateType = m->type;
    updateTitle = m->title;
    updateMsg = m->message;
    updateUrl = m->url;
    updateOK = m->ok;
    updateNO = m->cancel;
    action = m->action;
    serverPara = m->serverPara;
    showMoreGamesHZ = m->moregames;
    severHideAd = m->hideAd;
    severHideAdSec = m->hideAdSec;

    if (action == "StopConnect") {
        // Periodic checks stop until the next "appActive" status builds a new update timer.
        dropTimer(updateTimer, updateTimerListener());
        connectingSever = false;
        return;
    }
    // The counter is reset only by replies that do not stop the connection.
    if (m->resetLinkServerCnt)
        linkServerCnt = 0;
    // A non-rating prompt that names URL schemes is cancelled when the extension finds that app on
    // the device. Debug builds skip this check.
    if (updateType != "No" && updateType != "Rate" && updateType != "RateIMD" &&
        m->updateUrlSchemes && !isDebug) {
        if (GCExtension::isAppOnDevice(*m->updateUrlSchemes)) {
            GCExtension::appDebug(updateTitle + " has been installed!");
            updateType = "No";
        } else {
            GCExtension::appDebug(updateTitle + " has not been installed!");
        }
    }
    // The IMD types show at once. The others wait for the showWindow call made by
    // endOfLevelPrompt.
    if (updateType == "RateIMD" || updateType == "ShowIMD")
        showWindow();
    connectingSever = false;
}

// Any prompt shown, or any rating prompt skipped because the player already rated, resets
// updateType to "No", so each reply's prompt shows at most once. In debug nothing pops up, yet it
// still returns true.
bool Main::showWindow() {
    if (updateType == "No")
        return false;
    if ((updateType == "Rate" || updateType == "RateIMD") && hasRated()) {
        updateType = "No";
        return false;
    }
    if (!isDebug)
        GCExtension::popWindow(updateTitle, updateMsg, updateOK, updateNO, updateUrl, action);
    updateType = "No";
    return true;
}

bool Main::showMoreGame() {
    // The counter wraps at 100000 to 1 and then becomes 2. With showMoreGamesHZ 3, the prompt
    // comes when the counter is 3, 6, 9 and so on. A value below 1 never shows it.
    if (showMoreGameCnt >= 100000)
        showMoreGameCnt = 1;
    ++showMoreGameCnt;
    if (showMoreGamesHZ >= 1 && showMoreGameCnt % showMoreGamesHZ == 0) {
        if (!isDebug)
            GCExtension::popWindow("No", "No", "No", "No", "No", "ShowMoreApps");
        return true;
    }
    return false;
}

bool Main::showMoreGameForce() {
    if (!isDebug)
        GCExtension::popWindow("No", "No", "No", "No", "No", "ShowMoreAppsEx");
    return true;
}

void Main::rateForGame() {
    if (!isDebug)
        GCExtension::rateForGame(gameName);
}

void Main::endOfLevelPrompt() {
    // Short-circuit order: more-apps first, then the server dialog, and only if neither showed, a
    // rating request. The rating request comes when levelCnt is 0, 3, 6 and so on, and at most
    // five times.
    if (!showMoreGame() && !showWindow() && levelCnt % 3 == 0 && rateCnt < 5) {
        rateForGame();
        ++rateCnt;
    }
    ++levelCnt;
}

std::string Main::getLang() {
    // In debug the stored lang is returned as it is. Otherwise it is the extension's language, or
    // "" when the extension gives none.
    if (!isDebug)
        lang = GCExtension::getLang().value_or("");
    return lang;
}

std::uint32_t Main::getMem() {
    return isDebug ? 0 : GCExtension::getMemory();
}

void Main::showLeaderBoard() {
    if (!isDebug && GCExtension::isAuthenticated())
        GCExtension::showStandardLeaderboard(boardName, -1);
}

void Main::adTimerRun(rt::TimerEvent&) {
    // Each tick lowers the count by one, and ads are hidden on the tick that reaches 0. With
    // severHideAdSec 3, that is the third tick after "ReceiveAd". The count never drops below 0.
    if (severHideAd && localHideAdSec > 0) {
        --localHideAdSec;
        if (localHideAdSec == 0 && !isDebug)
            GCExtension::hideAds();
    }
}

void Main::onStatusEvent(const std::string& level) {
    if (level == "haveDoRated") {
        // Storing true makes hasRated suppress later Rate prompts, and later requests report
        // hasRated.
        auto so = rt::SharedObject::getLocal(gameName);
        so->data().set("rated", true);
        flushRated(*so);
    } else if (level == "appActive") {
        // Each timer is built only when absent, so a repeated "appActive" adds no second timer.
        if (!updateTimer) {
            updateTimer = std::make_shared<rt::Timer>(UPDATE_PERIOD_MS);
            updateTimer->addEventListener(rt::TimerEvent::TIMER, updateTimerListener());
            updateTimer->start();
        }
        if (!adTimer) {
            adTimer = std::make_shared<rt::Timer>(AD_PERIOD_MS);
            adTimer->addEventListener(rt::TimerEvent::TIMER, adTimerListener());
            adTimer->start();
        }
    } else if (level == "appDeactive") {
        // The countdown value survives and resumes when "appActive" builds a new ad timer.
        dropTimer(adTimer, adTimerListener());
        dropTimer(updateTimer, updateTimerListener());
    } else if (level == "ReceiveAd") {
        if (severHideAd)
            localHideAdSec = severHideAdSec;
    }
}

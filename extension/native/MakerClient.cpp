/*
 * Fetches the ad configuration, the command words, the house-ad list and house-ad images from the
 * maker's servers with blocking GETs, and applies each reply to the shared NativeState. Every
 * fetch goes through requestLoop. It picks a host for each try, checks the reply and hands an
 * accepted body to a fetch-specific callback, pausing after each failed try. A callback that
 * returns false makes the try count as failed. Each fetch copies its timing from state.timing as
 * it starts. Work on the manager or the local data file is sent to the main thread and waited for,
 * and every fetch stops quietly once the device thread is quitting.
 */
#include "extension/native/MakerClient.h"
#include "extension/native/BannerPlacement.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "device/core/DeviceCore.h"
#include "device/core/DeviceFiles.h"
#include "device/core/DeviceLog.h"
#include "device/net/HttpGet.h"
#include "device/net/Reachability.h"
#include "device/threads/DeviceThread.h"
#include "device/threads/MainRunLoop.h"
#include "extension/native/Language.h"
#include "extension/native/LocalData.h"
#include "extension/native/NativeState.h"
#include "extension/native/Reminder.h"
#include "extension/native/ServerReplies.h"

namespace ext::native {

namespace {

// The longest network id kept with the InMobi prefix: the record is built in 256 bytes.
constexpr std::size_t MAX_INMOBI_ID_BYTES = 249;
// The host the reachability is asked about; nothing is ever sent to it.
constexpr const char* REACHABILITY_HOST = "localhost";

// How one script logs its tries.
struct Script {
    std::string tag;  // "[getAd]"
    // The most requests the loop makes, whatever the number of hosts.
    int tries;
    FetchTiming timing;
    std::string bodyMissing;  // empty: not logged
    std::string bodyShort;
    bool everyFailureShort = false;  // the ad configuration logs bodyShort for every failure
    // The body is read as text: bytes that are not UTF-8 make no text, so no body.
    bool text = false;
};

// Tries the hosts in order until `use` takes a reply that passed the acceptance test (status
// 200, a body, at least the announced length; nothing announced counts as 0). False when every
// try failed or the device is quitting.
bool requestLoop(const Script& script, const std::vector<std::string>& hosts,
                 const std::function<std::string(const std::string& host)>& url,
                 const std::function<bool(const std::string& body)>& use) {
    // The first count is logged before any request. After that, each failed try logs the number of
    // tries so far once its pause is over.
    dev::log(script.tag + " tryCnt = 0");
    for (int attempt = 1; attempt <= script.tries; ++attempt) {
        // Try n goes to host n-1 while hosts last, and every later try goes to the first host.
        // With three hosts and eight tries the hosts are 0,1,2,0,0,0,0,0.
        const std::size_t host = attempt <= static_cast<int>(hosts.size()) ? attempt - 1 : 0;
        const dev::HttpReply reply = dev::HttpGet::get(url(hosts.at(host)), script.timing.timeout);
        // Checked right after the blocking GET returns, so a reply that arrives while the device
        // is quitting is neither logged nor used.
        if (dev::DeviceThread::quitting())
            return false;
        dev::log(script.tag + " " + (reply.status == 200 ? "YES" : "NO") +
                 " code:" + std::to_string(reply.status));
        const bool hasBody = reply.body && (!script.text || isUtf8(*reply.body));
        // A body shorter than the announced length counts as cut off. For example, 100 bytes
        // against an announced 120 is not whole, while any body is whole when no length was
        // announced.
        const bool whole = hasBody && reply.body->size() >= reply.announcedLength.value_or(0);
        const bool accepted = reply.status == 200 && hasBody && whole;
        // use sees only accepted bodies. If it returns false, the try fails like a bad reply and
        // goes on to the failure logging and the pause below.
        if (accepted && use(*reply.body))
            return true;
        // At most one failure line is logged per try. With everyFailureShort set, bodyShort is
        // logged even for a wrong status. Otherwise a missing body logs bodyMissing if it is set,
        // a cut-off body logs bodyShort, and a wrong status with a whole body, or a body that use
        // refused, logs nothing here.
        if (script.everyFailureShort)
            dev::log(script.tag + " " + script.bodyShort);
        else if (!hasBody && !script.bodyMissing.empty())
            dev::log(script.tag + " " + script.bodyMissing);
        else if (hasBody && !whole)
            dev::log(script.tag + " " + script.bodyShort);
        // A false from sleepFor ends the loop at once, with no further try and no count logged.
        if (!dev::DeviceThread::sleepFor(script.timing.pause))
            return false;
        dev::log(script.tag + " tryCnt = " + std::to_string(attempt));
    }
    return false;
}

using Query = std::vector<std::pair<const char*, std::string>>;

// "http://HOST/SCRIPT?key=value&..." with every value percent-encoded.
std::string buildUrl(const std::string& host, const std::string& script, const Query& query) {
    std::string url = "http://" + host + "/" + script;
    char separator = '?';
    for (const auto& [key, value] : query) {
        url += separator;
        url += key;
        url += '=';
        url += percentEncode(value);
        separator = '&';
    }
    return url;
}

// The query every script is sent: the product, its version, the system and the machine.
Query deviceQuery(const RequestValues& values) {
    // These keys, in this order, are what the server scripts receive. The image download builds
    // its own query with other key names.
    return {{"app", PRODUCT_WORD},
            {"version", values.version},
            {"os", values.systemVersion},
            {"machine", values.machine},
            {"ndk", "3.0"}};
}

// The query of the two command scripts (the command words and the house-ad list).
Query commandQuery(const RequestValues& values, const std::string& net) {
    Query query = deviceQuery(values);
    query.emplace_back("res", "1");
    query.emplace_back("netType", net);
    return query;
}

void showAdwhirlOnMain(NativeState& state) {
    // The manager belongs to the main thread and may be gone by the time the block runs, so it is
    // looked up there and not on the calling thread.
    dev::MainRunLoop::performOnMainAndWait([&state] {
        if (auto& manager = state.managerInstance)
            manager->ShowAdwhirl();
    });
}

// The network id recorded in the local data file, or the built-in one.
std::string recordedNetworkId(NativeState& state, const char* recordLine, const char* defaultLine) {
    // readData runs on the main thread while this thread waits, so savedNetworkId holds what the
    // file had before it is taken.
    dev::MainRunLoop::performOnMainAndWait([&state] { readData(state); });
    if (auto saved = state.banner.savedNetworkId.take()) {
        dev::log(recordLine + *saved);
        return *saved;
    }
    // With no saved id, the built-in unit id is used and logged after defaultLine.
    dev::log(defaultLine + std::string(DEFAULT_ADMOB_UNIT));
    return DEFAULT_ADMOB_UNIT;
}

}  // namespace

RequestValues RequestValues::ofDevice() {
    RequestValues values;
    // Without a device core the hosts stay empty and fall back to the default host list below,
    // while version, system and pad keep their defaults.
    if (auto core = dev::DeviceCore::current()) {
        const dev::DeviceProfile& profile = core->profile();
        values.hosts = profile.makerHosts;
        values.version = profile.appVersion;
        values.systemVersion = profile.systemVersion;
        values.pad = profile.idiom == dev::Idiom::Pad;
    }
    if (values.hosts.empty())
        values.hosts = dev::DeviceProfile::defaultMakerHosts();
    values.machine = getMachine();
    // English is used when no preferred language is found.
    values.language = preferredLanguage().value_or("en");
    return values;
}

std::string getMachine() {
    auto core = dev::DeviceCore::current();
    // When there is no device core, an empty machine string is logged and passed to modelName.
    const std::string machine = core ? core->profile().machine : "";
    dev::log("machine: " + machine);
    return modelName(machine);
}

std::string networkType() {
    // Only mobile data and Wi-Fi are told apart; any other status gives GPRS.
    switch (dev::Reachability::statusFor(REACHABILITY_HOST)) {
        case dev::Reachability::ViaMobileData:
            return "3G";
        case dev::Reachability::ViaWiFi:
            return "WIFI";
        default:
            return "GPRS";
    }
}

void getAdType(NativeState& state, const RequestValues& values) {
    dev::log("[getAd] os:" + values.systemVersion);
    dev::log("[getAd] machine:" + values.machine);
    dev::log("[getAd] apps ver:" + values.version);
    dev::log("[getAd] ndk:3.0");
    const ClientTiming timing = state.timing.get();
    // Eight tries, every failure logged as short, and the body must be UTF-8 text.
    const Script script{"[getAd]", 8,   timing.adType, "", "rData.length < contentLength",
                        true,      true};
    std::string reply;
    const bool answered = requestLoop(
        script, values.hosts,
        [&](const std::string& host) {
            return buildUrl(host, "getAdType.php", deviceQuery(values));
        },
        [&](const std::string& body) {
            // Bodies under 5 bytes count as a failed try. The switch below reads bytes 0, 2 and 3,
            // and the id starts at byte 4.
            if (body.size() < 5)
                return false;
            reply = body;
            return true;
        });
    // Quitting ends the fetch without touching the banner or the manager.
    if (dev::DeviceThread::quitting())
        return;
    // Once every try has failed, the banner falls back to AdMob with the recorded or built-in id,
    // a 60-second refresh and 0.8 alpha, and it is still shown.
    if (!answered) {
        state.banner.adType = AD_ADMOB;
        state.banner.adNetworkId.set(recordedNetworkId(
            state, "[getAd] Network error, record:", "[getAd] Network error, default:"));
        state.banner.adRefreshSeconds = 60;
        state.banner.adAlpha = 0.8f;
        dev::log("[getAd] Network error, Type:" + std::to_string(state.banner.adType.load()));
        showAdwhirlOnMain(state);
        dev::log("[getAd] Exit");
        return;
    }
    // Byte 1 is never read. For a 12-byte reply the id is bytes 4 to 11.
    const std::string id = reply.substr(4);
    dev::log("Network ok," + id);
    int network = AD_NONE;
    // Byte 0 chooses the network: 0 leaves AD_NONE and sets no id, 2 and 4 pick InMobi, and 3
    // picks AdMob. For 2, 3 and 4 the server's id is also saved to the local data file on the main
    // thread.
    switch (reply[0]) {
        case '0':
            break;
        case '2':
        case '4':
            state.banner.adNetworkId.set(id);
            dev::MainRunLoop::performOnMainAndWait(
                [id] { saveData(INMOBI_PREFIX + id.substr(0, MAX_INMOBI_ID_BYTES)); });
            network = AD_INMOBI;
            break;
        case '3':
            state.banner.adNetworkId.set(id);
            dev::MainRunLoop::performOnMainAndWait([id] { saveData(id); });
            network = AD_ADMOB;
            break;
        // Any other byte 0 is treated as AdMob with the recorded or built-in id. adType is set
        // first, so network reads AD_ADMOB from it.
        default:
            state.banner.adType = AD_ADMOB;
            state.banner.adNetworkId.set(
                recordedNetworkId(state, "Network ok, record:", "Network ok, default:"));
            network = state.banner.adType;
            break;
    }
    // Refresh and alpha come from bytes 2 and 3 for every answered reply, including the AD_NONE
    // case, and adType is written after them.
    state.banner.adRefreshSeconds = refreshSecondsFor(reply[2]);
    state.banner.adAlpha = alphaFor(reply[3]);
    state.banner.adType = network;
    dev::log("Network ok, Type:" + std::to_string(network) +
             ", Time: " + std::to_string(state.banner.adRefreshSeconds.load()) + "s");
    showAdwhirlOnMain(state);
    dev::log("[getAd] END");
}

// Words are checked in order: first a position anchor, then a store-mode word (given the device
// memory), then the flags below. The first match wins, and an unknown word changes nothing. Each
// paired word sets its flag by which of the pair arrived.
void setSkyCmd(NativeState& state, const std::string& word) {
    dev::log("cmd: " + word);
    if (const auto anchor = anchorNamed(word)) {
        state.banner.adPosition = *anchor;
        return;
    }
    // A true from takeStoreModeWord ends the checks for this word.
    if (takeStoreModeWord(word, state.screen.deviceMemory.load(), state.store.inAppMode))
        return;
    if (word == "Rate5Star")
        state.dialog.rate5Star = true;
    else if (word == "CancelNotify")
        dev::MainRunLoop::performOnMainAndWait([] { cancelLocalNotification(); });
    else if (word == "enableShowNativeMore")
        state.store.showNativeMore = true;
    else if (word == "showInnerMoreApps" || word == "showPopWinApps")
        state.store.bShowInnerMoreApps = word == "showInnerMoreApps";
    else if (word == "enableHAdLoop" || word == "disableHAdLoop")
        state.houseAds.hAdLoopDisabled = word == "disableHAdLoop";
    else if (word == "disableShowLoading" || word == "enableShowLoading")
        state.dialog.showLoadingOff = word == "disableShowLoading";
    else if (word == "disableShowLoadingDirect" || word == "enableShowLoadingDirect")
        state.dialog.showLoadingDirectOff = word == "disableShowLoadingDirect";
}

void getSkyCmd(NativeState& state, const RequestValues& values) {
    const std::string net = networkType();
    dev::log("[getCmd] net:" + net);
    // Eight tries, with missing and cut-off bodies logged; the body must be UTF-8 text.
    const Script script{
        "[getCmd]", 8,   state.timing.get().skyCmd, "rData is nil", "rData.length < contentLength",
        false,      true};
    requestLoop(
        script, values.hosts,
        [&](const std::string& host) {
            return buildUrl(host, "getSkyCmd.php", commandQuery(values, net));
        },
        [&](const std::string& body) {
            // use always accepts, so the first accepted reply ends the fetch even when it holds no
            // known word. Words are applied in order, so a later word of a pair overrides an
            // earlier one.
            forEachCommandWord(body,
                               [&](std::string_view word) { setSkyCmd(state, std::string(word)); });
            return true;
        });
    if (!dev::DeviceThread::quitting())
        dev::log("[getCmd] END");
}

void getHouseAdCmd(NativeState& state, const RequestValues& values) {
    const std::string net = networkType();
    // Twenty tries; the body is not checked as UTF-8 before parsing.
    const Script script{"[getHADCmd]",
                        20,
                        state.timing.get().houseAdCmd,
                        "rData is nil.",
                        "rData.length < contentLength",
                        false};
    requestLoop(
        script, values.hosts,
        [&](const std::string& host) {
            return buildUrl(host, "getHouseAdCmd.php", commandQuery(values, net));
        },
        [&](const std::string& body) {
            // The list is cleared before parsing, so while a reply is being handled, readers see
            // no list rather than the old one.
            state.houseAds.houseAdArray.set(nullptr);
            std::string error;
            auto list = parseHouseAdList(body, error);
            // An object is read but is no list: it is only tried again.
            if (!error.empty()) {
                dev::log("[getHADCmd] error = " + error);
                dev::log("[getHADCmd] data is not a json.");
            }
            state.houseAds.houseAdArray.set(list);
            // A null or empty list fails the try and is left in place; another reply is fetched
            // until the 20 tries run out.
            if (!list || list->empty())
                return false;
            // A new list restarts the walk from its first entry before setHouseAdCmd acts on it.
            state.houseAds.hAdIndex = 0;
            state.houseAds.hAdCounter = 0;
            state.houseAds.setHouseAdCmd(values);
            return true;
        });
    if (!dev::DeviceThread::quitting())
        dev::log("[getHADCmd] END");
}

void startDownloadImage(NativeState& state, const RequestValues& values,
                        const std::optional<ImageRecord>& record) {
    if (!record)
        return;
    // The thread holds a share of the state and its own copies of values and record, so it can
    // outlive the caller's objects.
    dev::DeviceThread::detach("downloadHouseAdImage",
                              [shared = state.shared_from_this(), values, record] {
                                  downloadHouseAdImage(*shared, values, record);
                              });
}

void downloadHouseAdImage(NativeState& state, const RequestValues& values,
                          const std::optional<ImageRecord>& record) {
    if (!record) {
        dev::log("[downloadImage] end, no para.");
        return;
    }
    const std::string net = networkType();
    // Eight tries with no line for a missing body; bodies need not be text.
    const Script script{
        "[downloadImage]", 8, state.timing.get().image, "", "rData.length < contentLength", false};
    requestLoop(
        script, values.hosts,
        [&](const std::string& host) {
            return buildUrl(host, "getHouseAdImage.php",
                            {{"app", PRODUCT_WORD},
                             {"ver", values.version},
                             {"os", values.systemVersion},
                             {"mc", values.machine},
                             {"ndk", "3.0"},
                             {"fileName", record->file},
                             {"net", net},
                             {"lang", values.language}});
        },
        [&](const std::string& body) {
            // Stored as it came: whether it is a picture is seen when it is shown.
            std::string why;
            if (!dev::writeDeviceFile(record->path, body, why)) {
                // Counted as a failed try: nothing is shown of a picture that is not there.
                dev::log("[downloadImage] error:" + record->file + " can not be written! (" + why +
                         ")");
                return false;
            }
            // Only the image of the entry currently due triggers showing. An image for another
            // entry is just stored.
            if (record->index == state.houseAds.hAdIndex) {
                state.houseAds.hAdReady = true;
                state.houseAds.hAdCounter = 0;
                state.houseAds.showHouseAd();
            }
            return true;
        });
    if (!dev::DeviceThread::quitting())
        dev::log("[downloadImage] END");
}

}  // namespace ext::native

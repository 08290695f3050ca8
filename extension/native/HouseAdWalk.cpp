// The house-ad walk: which entry of the server's list comes next, and what it holds.
#include "extension/native/HouseAdWalk.h"

#include "device/app/Application.h"
#include "device/core/DeviceLog.h"
#include "device/threads/MainRunLoop.h"
#include "extension/native/ExtensionAdwhirl.h"
#include "extension/native/LocalData.h"
#include "extension/native/NativeState.h"
#include "extension/native/ServerReplies.h"

namespace ext::native {

namespace {

// Any thread: whether the system can open the URL (the application object lives on the main
// thread).
bool canOpen(const std::string& url) {
    // The main thread writes the answer while this thread waits, and performOnMainAndWait returns
    // only after that, so the read below sees the written value.
    bool answer = false;
    dev::MainRunLoop::performOnMainAndWait(
        [&] { answer = dev::Application::shared().canOpenURL(url); });
    return answer;
}

// Every holder of the list shares its entries, so a zero written here reaches each later read of
// the same entry. getHouseAdByIndex then stops at its enable check, and the walk skips the entry
// until a new list replaces this one.
void switchOff(HouseAdEntry& entry) {
    entry.setInteger("enable", 0);
    entry.setInteger("idleEnable", 0);
}

}  // namespace

// The list pointer is copied first, so the entry stays valid even if houseAdArray is replaced
// meanwhile. A missing list, a negative index or one past the end gives null.
std::shared_ptr<HouseAdEntry> HouseAdWalk::entryAt(int index) const {
    const auto list = houseAdArray.get();
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

// Clears the current-entry flags as well as the entry's own. It returns false so each failing step
// of getHouseAdByIndex can end with its result.
bool HouseAdWalk::switchOffFully(HouseAdEntry& entry) {
    hAdEnabled = 0;
    hAdIdleEnabled = 0;
    switchOff(entry);
    return false;
}

bool HouseAdWalk::setHouseAdCmd(const RequestValues& values) {
    const auto list = houseAdArray.get();
    if (!list || list->empty()) {
        hAdEnabled = 0;
        hAdIdleEnabled = 0;
        dev::log("setHAdCmd(): houseAdArray = nil, may be all house ad have been showed.");
        return false;
    }
    // The walk runs from the current index to the end, then wraps to the entries before it, so
    // each entry gets one try. With 4 entries and hAdIndex 2 the order is 2, 3, 0, 1. With
    // hAdIndex 4 (past the end after changeHouseAdManu) the first loop is empty and the second
    // tries 0 to 3.
    const int start = hAdIndex;
    const int count = static_cast<int>(list->size());
    auto tryIndex = [&](int index) {
        hAdIndex = index;
        // hAdEnabled is checked again after a true result. The read may ask for a show, and that
        // show can move the walk on and leave the flag zero.
        if (getHouseAdByIndex(values, index))
            return hAdEnabled != 0;
        hAdEnabled = 0;
        return false;
    };
    for (int index = start; index < count; ++index) {
        if (tryIndex(index))
            return true;
    }
    for (int index = 0; index < start; ++index) {
        if (tryIndex(index))
            return true;
    }
    dev::log("setHAdCmd(): all house ad have been showed.");
    // Dropping the list sends every later call to the empty check above until a new list is set.
    hAdIndex = 0;
    hAdEnabled = 0;
    hAdIdleEnabled = 0;
    houseAdArray.set(nullptr);
    return false;
}

bool HouseAdWalk::getHouseAdByIndex(const RequestValues& values, int index) {
    dev::log("get HAd By Index() index = " + std::to_string(index));
    hAdEnabled = 0;
    const auto entry = entryAt(index);
    if (!entry)
        return false;
    HouseAdEntry& e = *entry;
    if (const auto enable = e.integer("enable"))
        hAdEnabled = *enable;
    if (hAdEnabled == 0)
        return false;
    dev::log("hAd Enabled:" + std::to_string(hAdEnabled.load()));
    const auto idle = e.integer("idleEnable");
    if (!idle) {
        // When idleEnable is missing, only "enable" is zeroed in the entry; that is enough for
        // later passes to skip it.
        hAdEnabled = 0;
        e.setInteger("enable", 0);
        hAdIdleEnabled = 0;
        return false;
    }
    hAdIdleEnabled = *idle;
    dev::log("hAd Idle Enabled:" + std::to_string(*idle));

    const auto counter = e.integer("counter");
    hAdShow = counter.value_or(0);
    if (!counter)
        return switchOffFully(e);
    dev::log("hAd Show:" + std::to_string(*counter));
    const auto rate = e.integer("rate");
    hAdRate = rate.value_or(0);
    if (!rate)
        return switchOffFully(e);
    dev::log("hAd Rate:" + std::to_string(*rate));
    // The entry's text `key`, kept in `into` and logged after `label`; nothing when it has none.
    const auto take = [&e](const char* key, auto& into, const std::string& label) {
        auto value = e.text(key);
        if (value) {
            into.set(*value);
            dev::log(label + *value);
        }
        return value;
    };
    const auto suffix = take("Suffix", hAdSuffix, "hAd Image Suffix:");
    // The keys are taken in this order, and the first missing one stops the rest. The target check
    // below needs this entry's schemes and name stored before it runs.
    if (!suffix || !take("URLSchemes", hAdURLSchemes, "hAd URL Schemes:") ||
        !take("URLName", hAdURLName, "hAd URL Name:"))
        return switchOffFully(e);

    if (checkHouseAdTarget())
        return switchOffFully(e);

    if (!take("APPID", hAdAppId, "hAd appId:") || !take("url", hAdAppUrl, "hAd app Url:"))
        return switchOffFully(e);
    const auto imageName = e.text("imageName");
    if (!imageName)
        return switchOffFully(e);
    // For example imageName "banner" and Suffix "png" give "banner_ipad.png" when values.pad is
    // set and "banner_iphone.png" otherwise.
    const std::string file = *imageName + (values.pad ? "_ipad." : "_iphone.") + *suffix;
    // The name becomes a local path: one that could leave the documents folder is refused.
    if (!isPlainFileName(file))
        return switchOffFully(e);
    hAdImageName.set(file);
    dev::log("hAd image name:" + file);
    hAdCounter = 0;

    if (fileExist(state_, file)) {
        hAdReady = true;
        hAdCounter = 0;
        showHouseAd();
        return true;
    }
    // A negative "enable" passes the zero check above but stops here, with no download and the
    // entry not switched off.
    if (hAdEnabled < 1)
        return false;
    const std::string path = hAdImagePath.get();
    if (!path.empty()) {
        startDownloadImage(state_, values, ImageRecord{index, file, path});
        return true;
    }
    return switchOffFully(e);
}

bool HouseAdWalk::checkHouseAdTarget() {
    const auto schemes = hAdURLSchemes.get();
    const auto name = hAdURLName.get();
    if (!schemes || !name) {
        dev::log("checkTarget() warning: no any urlSchemes.");
        return false;
    }
    const auto appId = hAdAppId.get();
    if (canOpen(*schemes + "://" + *name)) {
        hAdRate = 0;
        hAdEnabled = 0;
        hAdIdleEnabled = 0;
        if (appId)
            dev::log("checkTarget(): " + *appId + " has been installed.");
        return true;
    }
    if (appId)
        dev::log("checkTarget(): " + *appId + " has not been installed.");
    return false;
}

void HouseAdWalk::showHouseAd() {
    if (!state_.banner.enableAdRequest) {
        dev::log("showHAd() error:enableAdRequest = 0");
    } else if (!state_.banner.appEnableAdShow) {
        dev::log("showHAd() error:appEnableAdShow = 0");
    } else {
        // The calling thread is held until the main thread's loadHouseAd returns.
        dev::MainRunLoop::performOnMainAndWait(ExtensionAdwhirl::whenManager(
            state_, [](ExtensionAdwhirl& manager) { manager.loadHouseAd(); }));
    }
}

bool HouseAdWalk::changeHouseAdAuto(const RequestValues& values) {
    dev::log("changeHAdAuto() hAdCounter = " + std::to_string(hAdCounter.load()) + " hAdShow = " +
             std::to_string(hAdShow.load()) + " hAdIndex = " + std::to_string(hAdIndex.load()));
    // With hAdShow 3, the first three calls pass (counter 1, 2, 3) and the fourth moves on. With
    // hAdShow 0 the first call moves on.
    if (hAdCounter < hAdShow) {
        ++hAdCounter;
        return true;
    }
    // A used-up entry is switched off only when looping is disabled. Otherwise it stays enabled
    // and comes round again after the walk wraps.
    if (hAdLoopDisabled) {
        if (const auto entry = entryAt(hAdIndex))
            switchOff(*entry);
    }
    changeHouseAdManu(values);
    return false;
}

void HouseAdWalk::changeHouseAdManu(const RequestValues& values) {
    // The index may go one past the end; the wrap in setHouseAdCmd takes it back to the start.
    const int index = ++hAdIndex;
    hAdCounter = 0;
    dev::log("changeHAdManu() hAdCounter = 0 hAdShow = " + std::to_string(hAdShow.load()) +
             " hAdIndex = " + std::to_string(index));
    setHouseAdCmd(values);
}

void HouseAdWalk::resetForContext() {
    hAdIndex = 0;
    hAdCounter = 0;
    hAdShow = 0;
    hAdLoopDisabled = false;
    hAdShowId = 0;
    clearEntry();
    hAdReady = false;
    hAdRate = 0;
    hAdEnabled = 0;
    hAdIdleEnabled = 0;
}

void HouseAdWalk::clearEntry() {
    houseAdArray.set(nullptr);
    for (auto* text : {&hAdSuffix, &hAdAppUrl, &hAdImageName, &hAdImagePath})
        text->set({});
    // These three are set to no value rather than empty. checkHouseAdTarget then finds nothing to
    // test and returns false, and a tap without an app id opens the URL.
    for (auto* text : {&hAdURLSchemes, &hAdURLName, &hAdAppId})
        text->set(std::nullopt);
}

}  // namespace ext::native

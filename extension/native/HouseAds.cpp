// House ads: the walk through the server's list, the 60-second shows and the taps.
#include "extension/native/HouseAds.h"

#include "device/app/Application.h"
#include "device/core/Device.h"
#include "device/core/DeviceLog.h"
#include "device/threads/MainRunLoop.h"
#include "device/ui/Image.h"
#include "device/ui/ImageView.h"
#include "device/ui/Screen.h"
#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/Window.h"
#include "extension/native/BannerPlacement.h"
#include "extension/native/ExtensionAdwhirl.h"
#include "extension/native/LocalData.h"
#include "extension/native/NativeState.h"
#include "extension/native/ServerReplies.h"

namespace ext::native {

namespace {

// Seconds one house ad shows.
constexpr double SHOW_SECONDS = 60;

// Any thread: whether the system can open the URL (the application object lives on the main
// thread).
bool canOpen(const std::string& url) {
    // The main thread writes this while the calling thread waits, so it is set before the return
    // reads it.
    bool answer = false;
    dev::MainRunLoop::performOnMainAndWait(
        [&] { answer = dev::Application::shared().canOpenURL(url); });
    return answer;
}

// Holds its own copy of the list pointer, so the returned entry outlives a replacement of
// houseAdArray. No list or an index out of range gives null.
std::shared_ptr<HouseAdEntry> entryAt(const NativeState& state, int index) {
    const auto list = state.houseAds.houseAdArray.get();
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

// Zeroing both keys in the shared entry makes each later walk over the same list skip it at the
// enable check.
void switchOff(HouseAdEntry& entry) {
    entry.setInteger("enable", 0);
    entry.setInteger("idleEnable", 0);
}

// Step 12 of the entry reading: the entry is switched off for as long as the list lives.
bool switchOffFully(NativeState& state, HouseAdEntry& entry) {
    state.houseAds.hAdEnabled = 0;
    state.houseAds.hAdIdleEnabled = 0;
    switchOff(entry);
    return false;
}

}  // namespace

bool setHouseAdCmd(NativeState& state, const RequestValues& values) {
    const auto list = state.houseAds.houseAdArray.get();
    // An empty list is treated like a missing one: the current entry is marked off and nothing is
    // read.
    if (!list || list->empty()) {
        state.houseAds.hAdEnabled = 0;
        state.houseAds.hAdIdleEnabled = 0;
        dev::log("setHAdCmd(): houseAdArray = nil, may be all house ad have been showed.");
        return false;
    }
    const int start = state.houseAds.hAdIndex;
    const int count = static_cast<int>(list->size());
    // Each try stores its index before reading. changeHouseAdAuto, reached through the show the
    // read may ask for, then counts and switches off from this entry's position.
    auto tryIndex = [&](int index) {
        state.houseAds.hAdIndex = index;
        if (getHouseAdByIndex(state, values, index))
            return state.houseAds.hAdEnabled != 0;
        state.houseAds.hAdEnabled = 0;
        return false;
    };
    // For 5 entries from index 3 the order is 3, 4, 0, 1, 2, one try each per call.
    for (int index = start; index < count; ++index) {
        if (tryIndex(index))
            return true;
    }
    for (int index = 0; index < start; ++index) {
        if (tryIndex(index))
            return true;
    }
    // No entry could be taken up, so the position starts over and the list is dropped. Later calls
    // stop at the empty check until a new list is set.
    dev::log("setHAdCmd(): all house ad have been showed.");
    state.houseAds.hAdIndex = 0;
    state.houseAds.hAdEnabled = 0;
    state.houseAds.hAdIdleEnabled = 0;
    state.houseAds.houseAdArray.set(nullptr);
    return false;
}

bool getHouseAdByIndex(NativeState& state, const RequestValues& values, int index) {
    dev::log("get HAd By Index() index = " + std::to_string(index));
    // Zeroed first, so each early return leaves the current entry marked disabled.
    state.houseAds.hAdEnabled = 0;
    const auto entry = entryAt(state, index);
    if (!entry)
        return false;
    HouseAdEntry& e = *entry;
    if (const auto enable = e.integer("enable"))
        state.houseAds.hAdEnabled = *enable;
    if (state.houseAds.hAdEnabled == 0)
        return false;
    dev::log("hAd Enabled:" + std::to_string(state.houseAds.hAdEnabled.load()));
    const auto idle = e.integer("idleEnable");
    // When idleEnable is missing, only "enable" is zeroed in the entry, which later passes already
    // skip on.
    if (!idle) {
        state.houseAds.hAdEnabled = 0;
        e.setInteger("enable", 0);
        state.houseAds.hAdIdleEnabled = 0;
        return false;
    }
    state.houseAds.hAdIdleEnabled = *idle;
    dev::log("hAd Idle Enabled:" + std::to_string(*idle));

    const auto counter = e.integer("counter");
    // hAdShow is the number of shows changeHouseAdAuto allows this entry; a missing counter leaves
    // it 0.
    state.houseAds.hAdShow = counter.value_or(0);
    if (!counter)
        return switchOffFully(state, e);
    dev::log("hAd Show:" + std::to_string(*counter));
    const auto rate = e.integer("rate");
    state.houseAds.hAdRate = rate.value_or(0);
    if (!rate)
        return switchOffFully(state, e);
    dev::log("hAd Rate:" + std::to_string(*rate));
    // Each text key must hold a JSON string; a number or a missing key switches the entry off.
    // Values are stored as they are read, so a failure partway leaves this entry's earlier values
    // in place.
    const auto suffix = e.text("Suffix");
    if (!suffix)
        return switchOffFully(state, e);
    state.houseAds.hAdSuffix.set(*suffix);
    dev::log("hAd Image Suffix:" + *suffix);
    const auto schemes = e.text("URLSchemes");
    if (!schemes)
        return switchOffFully(state, e);
    state.houseAds.hAdURLSchemes.set(*schemes);
    dev::log("hAd URL Schemes:" + *schemes);
    const auto urlName = e.text("URLName");
    if (!urlName)
        return switchOffFully(state, e);
    state.houseAds.hAdURLName.set(*urlName);
    dev::log("hAd URL Name:" + *urlName);

    // Runs once this entry's URLSchemes and URLName are stored. An app already on the device
    // switches its entry off for the rest of this list.
    if (checkHouseAdTarget(state))
        return switchOffFully(state, e);

    const auto appId = e.text("APPID");
    if (!appId)
        return switchOffFully(state, e);
    state.houseAds.hAdAppId.set(*appId);
    dev::log("hAd appId:" + *appId);
    const auto url = e.text("url");
    if (!url)
        return switchOffFully(state, e);
    state.houseAds.hAdAppUrl.set(*url);
    dev::log("hAd app Url:" + *url);
    const auto imageName = e.text("imageName");
    if (!imageName)
        return switchOffFully(state, e);
    // For example "promo" with Suffix "jpg" gives "promo_ipad.jpg" when values.pad is set,
    // "promo_iphone.jpg" otherwise.
    const std::string file = *imageName + (values.pad ? "_ipad." : "_iphone.") + *suffix;
    // The name becomes a local path: one that could leave the documents folder is refused.
    if (!isPlainFileName(file))
        return switchOffFully(state, e);
    state.houseAds.hAdImageName.set(file);
    dev::log("hAd image name:" + file);
    state.houseAds.hAdCounter = 0;

    // With the image already stored, the entry is ready, and its show is asked for and waited on
    // before true is returned.
    if (fileExist(state, file)) {
        state.houseAds.hAdReady = true;
        state.houseAds.hAdCounter = 0;
        showHouseAd(state);
        return true;
    }
    // A negative "enable" passed the zero check but ends here, with no download and the entry left
    // switched on.
    if (state.houseAds.hAdEnabled < 1)
        return false;
    const std::string path = state.houseAds.hAdImagePath.get();
    if (!path.empty()) {
        // The entry counts as taken up while its image downloads; hAdReady is not set here.
        startDownloadImage(state, values, ImageRecord{index, file, path});
        return true;
    }
    return switchOffFully(state, e);
}

bool checkHouseAdTarget(NativeState& state) {
    const auto schemes = state.houseAds.hAdURLSchemes.get();
    const auto name = state.houseAds.hAdURLName.get();
    if (!schemes || !name) {
        dev::log("checkTarget() warning: no any urlSchemes.");
        return false;
    }
    const auto appId = state.houseAds.hAdAppId.get();
    if (canOpen(*schemes + "://" + *name)) {
        state.houseAds.hAdRate = 0;
        state.houseAds.hAdEnabled = 0;
        state.houseAds.hAdIdleEnabled = 0;
        if (appId)
            dev::log("checkTarget(): " + *appId + " has been installed.");
        return true;
    }
    if (appId)
        dev::log("checkTarget(): " + *appId + " has not been installed.");
    return false;
}

void showHouseAd(NativeState& state) {
    if (!state.banner.enableAdRequest) {
        dev::log("showHAd() error:enableAdRequest = 0");
    } else if (!state.banner.appEnableAdShow) {
        dev::log("showHAd() error:appEnableAdShow = 0");
    } else {
        // Holds the calling thread until the main thread has run loadHouseAd.
        dev::MainRunLoop::performOnMainAndWait(ExtensionAdwhirl::whenManager(
            state, [](ExtensionAdwhirl& manager) { manager.loadHouseAd(); }));
    }
}

bool changeHouseAdAuto(NativeState& state, const RequestValues& values) {
    dev::log("changeHAdAuto() hAdCounter = " + std::to_string(state.houseAds.hAdCounter.load()) +
             " hAdShow = " + std::to_string(state.houseAds.hAdShow.load()) +
             " hAdIndex = " + std::to_string(state.houseAds.hAdIndex.load()));
    // With hAdShow 2, two calls pass (counter 1, then 2) and the third moves the walk on.
    if (state.houseAds.hAdCounter < state.houseAds.hAdShow) {
        ++state.houseAds.hAdCounter;
        return true;
    }
    // Only with looping disabled is the used-up entry switched off; otherwise it comes round again
    // after the walk wraps.
    if (state.houseAds.hAdLoopDisabled) {
        if (const auto entry = entryAt(state, state.houseAds.hAdIndex))
            switchOff(*entry);
    }
    changeHouseAdManu(state, values);
    return false;
}

void changeHouseAdManu(NativeState& state, const RequestValues& values) {
    // From the last of 3 entries the index becomes 3, past the end, and setHouseAdCmd then tries
    // 0, 1, 2.
    const int index = ++state.houseAds.hAdIndex;
    state.houseAds.hAdCounter = 0;
    dev::log("changeHAdManu() hAdCounter = 0 hAdShow = " +
             std::to_string(state.houseAds.hAdShow.load()) +
             " hAdIndex = " + std::to_string(index));
    setHouseAdCmd(state, values);
}

void ExtensionAdwhirl::loadHouseAd() {
    // A show asked for while one is being worked out (the walk moving on from an entry without
    // shows reaches the next entry's show) is taken up when that one is done, by the loop below:
    // nested, a long list would go as deep as it is long and overflow the stack. Nothing is
    // logged between the ask and the end of the show that asked, so the lines keep their order.
    if (houseAdRunning_) {
        // Only marks another round; the running call's loop does the show once its current round
        // ends.
        houseAdAgain_ = true;
        return;
    }
    // Clears the running flag on every way out of this method, an exception included.
    struct Running {
        bool& running;
        explicit Running(bool& r) : running(r) { running = true; }
        ~Running() { running = false; }
    } running(houseAdRunning_);
    // Each failed show moves the walk on and may ask for the next show; once that has gone
    // round the whole list without showing anything, it stops.
    for (int round = 0;; ++round) {
        // Cleared each round, so only an ask made during this round starts the next one.
        houseAdAgain_ = false;
        if (!loadHouseAdOnce(round) || !houseAdAgain_)
            return;
    }
}

bool ExtensionAdwhirl::loadHouseAdOnce(int round) {
    NativeState& state = state_;
    if (!state.banner.enableAdRequest) {
        dev::log("loadHAd() error:enableAdRequest = 0");
        return false;
    }
    if (!state.banner.appEnableAdShow) {
        dev::log("loadHAd() error:appEnableAdShow = 0");
        return false;
    }
    const auto list = state.houseAds.houseAdArray.get();
    // With n entries, rounds 0 to n+1 run and round n+2 stops; 3 entries allow 5 rounds. With no
    // list only rounds 0 and 1 run.
    if (round > (list ? static_cast<int>(list->size()) : 0) + 1) {
        dev::log("loadHAd() error: no house ad can be shown.");
        return false;
    }
    showHouseAdNow();
    return true;
}

void ExtensionAdwhirl::showHouseAdNow() {
    NativeState& state = state_;
    // Each of these three failures moves the walk on. The move may find the next entry and ask for
    // a show, which the loop in loadHouseAd then runs as a further round.
    if (state.houseAds.hAdEnabled == 0) {
        dev::log("loadHAd() error:hAd Enabled = 0");
        changeHouseAdManu(state, values_);
        return;
    }
    if (checkHouseAdTarget(state)) {
        dev::log("loadHAd() error:target has been installed.");
        changeHouseAdManu(state, values_);
        return;
    }
    if (!state.houseAds.hAdReady) {
        dev::log("loadHAd() error:hAd Ready = 0");
        changeHouseAdManu(state, values_);
        return;
    }
    // The show is counted here, before the screen and image checks below, so returning on those
    // still uses up one of the entry's shows.
    if (!changeHouseAdAuto(state, values_))
        return;
    if (!dev::Screen::installed())
        return;
    makeViewController();
    const std::string path = state.houseAds.hAdImagePath.get();
    if (path.empty()) {
        dev::log("loadHAd() error: no image full path.");
        return;
    }
    HideAdwhirl();
    auto root = dev::Window::key().rootViewController()->view();
    // A view kept from an earlier show is reused with the new image and position.
    if (imageview) {
        imageview->setImage(dev::Image::fromFile(path));
        SetHouseAdPos(state.banner.adPosition);
        imageview->setHidden(false);
    } else {
        // Sized like a banner; the flexible side margins keep its width while the parent resizes.
        imageview = std::make_shared<dev::ImageView>(dev::Rect{{0, 0}, bannerSize()});
        imageview->setImage(dev::Image::fromFile(path));
        imageview->setBackgroundColor(dev::Color::clear());
        imageview->setClipsToBounds(true);
        imageview->setAutoresizingMask(dev::Autoresizing::FlexibleLeftMargin |
                                       dev::Autoresizing::FlexibleRightMargin);
        imageview->setUserInteractionEnabled(true);
        // The recognizers keep only a weak reference to the state and look up its manager at each
        // tap, so a tap after the state or its manager is gone does nothing.
        auto tap = [weak = state.weak_from_this()](dev::TapGestureRecognizer& recognizer) {
            if (auto held = weak.lock()) {
                if (auto* manager = of(*held))
                    manager->handleSingleFingerEvent(recognizer);
            }
        };
        auto single = std::make_shared<dev::TapGestureRecognizer>(tap);
        single->setNumberOfTapsRequired(1);
        auto twice = std::make_shared<dev::TapGestureRecognizer>(tap);
        twice->setNumberOfTapsRequired(2);
        // The single-tap recognizer waits for the double tap to fail, so a double tap calls the
        // handler once, from the two-tap recognizer.
        single->requireGestureRecognizerToFail(twice);
        imageview->addGestureRecognizer(twice);
        imageview->addGestureRecognizer(single);
        SetHouseAdPos(state.banner.adPosition);
        imageview->setHidden(false);
        root->addSubview(imageview);
    }
    root->bringSubviewToFront(imageview);
    // Each show gets a new number, and its 60-second end carries it. A later show or hideHouseAd
    // raises the number, so an earlier end only logs: this show gets 4, hideHouseAd makes it 5,
    // and the end carrying 4 is ignored.
    const int generation = ++state.houseAds.hAdShowId;
    dev::MainRunLoop::performAfterDelay(SHOW_SECONDS,
                                        whenManager(state, [generation](ExtensionAdwhirl& manager) {
                                            manager.houseAdShowEnd(generation);
                                        }));
}

void ExtensionAdwhirl::houseAdShowEnd(std::optional<int> generation) {
    if (!generation)
        return;
    NativeState& state = state_;
    if (*generation == state.houseAds.hAdShowId) {
        // When adReceived is set the banner takes the place back; otherwise the walk's next show
        // is asked for.
        if (state.banner.adReceived) {
            dev::log("hAdShowEnd() : change to show adwhirl.");
            ShowAdwhirl();
        } else {
            dev::log("hAdShowEnd() : no ad. change to show another had.");
            showHouseAd(state);
        }
        return;
    }
    dev::log("hAdShowEnd() warning: house ad current: " +
             std::to_string(state.houseAds.hAdShowId.load()) +
             ", your id:" + std::to_string(*generation) + " is older.");
}

void ExtensionAdwhirl::hideHouseAd() {
    if (!imageview)
        return;
    // Sent to the back as well as hidden. Raising the generation turns the pending 60-second end
    // of this show into a log line.
    if (auto parent = imageview->superview())
        parent->sendSubviewToBack(imageview);
    imageview->setHidden(true);
    ++state_.houseAds.hAdShowId;
    dev::log("hideHouseAd()");
}

void ExtensionAdwhirl::handleSingleFingerEvent(const dev::TapGestureRecognizer& recognizer) {
    dev::log(recognizer.numberOfTapsRequired() == 1 ? "single clicked." : "double clicked.");
    const NativeState& state = state_;
    const int mode = state.store.inAppMode;
    const auto appId = state.houseAds.hAdAppId.get();
    const std::string url = state.houseAds.hAdAppUrl.get();
    auto& application = dev::Application::shared();
    // The two conditions are exact opposites, so exactly one branch runs. When the mode is not
    // CLICK_JUMP and an app id is held (even an empty one), the app is shown in-app, with the URL
    // as fallback when that fails. Otherwise the URL is opened alone, and an empty URL opens
    // nothing.
    if (mode != CLICK_JUMP && appId) {
        if (!showAppInApp(*appId) && !url.empty())
            application.openURL(url);
    }
    if (mode == CLICK_JUMP || !appId) {
        if (!url.empty())
            application.openURL(url);
    }
}

}  // namespace ext::native

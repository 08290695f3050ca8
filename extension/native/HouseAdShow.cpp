// House ads on screen: the 60-second shows and the taps (the list walk is HouseAdWalk).
#include "extension/native/HouseAdShow.h"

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
#include "extension/native/NativeState.h"

namespace ext::native {

namespace {

// Seconds one house ad shows.
constexpr double SHOW_SECONDS = 60;

}  // namespace

void HouseAdShow::loadHouseAd() {
    // A show asked for while one is being worked out (the walk moving on from an entry without
    // shows reaches the next entry's show) is taken up when that one is done, by the loop below:
    // nested, a long list would go as deep as it is long and overflow the stack. Nothing is
    // logged between the ask and the end of the show that asked, so the lines keep their order.
    if (running_) {
        again_ = true;
        return;
    }
    struct Running {
        bool& running;
        explicit Running(bool& r) : running(r) { running = true; }
        ~Running() { running = false; }
    } running(running_);
    // Each failed show moves the walk on and may ask for the next show; once that has gone
    // round the whole list without showing anything, it stops.
    for (int round = 0;; ++round) {
        again_ = false;
        if (!loadHouseAdOnce(round) || !again_)
            return;
    }
}

bool HouseAdShow::loadHouseAdOnce(int round) {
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
    if (round > (list ? static_cast<int>(list->size()) : 0) + 1) {
        dev::log("loadHAd() error: no house ad can be shown.");
        return false;
    }
    showHouseAdNow();
    return true;
}

void HouseAdShow::showHouseAdNow() {
    NativeState& state = state_;
    if (state.houseAds.hAdEnabled == 0) {
        dev::log("loadHAd() error:hAd Enabled = 0");
        manager_.changeHouseAdManu();
        return;
    }
    if (manager_.checkHouseAdTarget()) {
        dev::log("loadHAd() error:target has been installed.");
        manager_.changeHouseAdManu();
        return;
    }
    if (!state.houseAds.hAdReady) {
        dev::log("loadHAd() error:hAd Ready = 0");
        manager_.changeHouseAdManu();
        return;
    }
    if (!manager_.changeHouseAdAuto())
        return;
    if (!dev::Screen::installed())
        return;
    manager_.makeViewController();
    const std::string path = state.houseAds.hAdImagePath.get();
    if (path.empty()) {
        dev::log("loadHAd() error: no image full path.");
        return;
    }
    manager_.HideAdwhirl();
    auto root = dev::Window::key().rootViewController()->view();
    if (imageview) {
        imageview->setImage(dev::Image::fromFile(path));
        manager_.SetHouseAdPos(state.banner.adPosition);
        imageview->setHidden(false);
    } else {
        imageview = std::make_shared<dev::ImageView>(dev::Rect{{0, 0}, bannerSize()});
        imageview->setImage(dev::Image::fromFile(path));
        imageview->setBackgroundColor(dev::Color::clear());
        imageview->setClipsToBounds(true);
        imageview->setAutoresizingMask(dev::Autoresizing::FlexibleLeftMargin |
                                       dev::Autoresizing::FlexibleRightMargin);
        imageview->setUserInteractionEnabled(true);
        auto tap = [weak = state.weak_from_this()](dev::TapGestureRecognizer& recognizer) {
            if (auto held = weak.lock()) {
                if (auto* manager = ExtensionAdwhirl::of(*held))
                    manager->handleSingleFingerEvent(recognizer);
            }
        };
        auto single = std::make_shared<dev::TapGestureRecognizer>(tap);
        single->setNumberOfTapsRequired(1);
        auto twice = std::make_shared<dev::TapGestureRecognizer>(tap);
        twice->setNumberOfTapsRequired(2);
        single->requireGestureRecognizerToFail(twice);
        imageview->addGestureRecognizer(twice);
        imageview->addGestureRecognizer(single);
        manager_.SetHouseAdPos(state.banner.adPosition);
        imageview->setHidden(false);
        root->addSubview(imageview);
    }
    root->bringSubviewToFront(imageview);
    const int generation = ++state.houseAds.hAdShowId;
    dev::MainRunLoop::performAfterDelay(
        SHOW_SECONDS, ExtensionAdwhirl::whenManager(state, [generation](ExtensionAdwhirl& manager) {
            manager.houseAdShowEnd(generation);
        }));
}

void HouseAdShow::houseAdShowEnd(std::optional<int> generation) {
    if (!generation)
        return;
    NativeState& state = state_;
    if (*generation == state.houseAds.hAdShowId) {
        if (state.banner.adReceived) {
            dev::log("hAdShowEnd() : change to show adwhirl.");
            manager_.ShowAdwhirl();
        } else {
            dev::log("hAdShowEnd() : no ad. change to show another had.");
            manager_.showHouseAd();
        }
        return;
    }
    dev::log("hAdShowEnd() warning: house ad current: " +
             std::to_string(state.houseAds.hAdShowId.load()) +
             ", your id:" + std::to_string(*generation) + " is older.");
}

void HouseAdShow::hideHouseAd() {
    if (!imageview)
        return;
    if (auto parent = imageview->superview())
        parent->sendSubviewToBack(imageview);
    imageview->setHidden(true);
    ++state_.houseAds.hAdShowId;
    dev::log("hideHouseAd()");
}

void HouseAdShow::handleSingleFingerEvent(const dev::TapGestureRecognizer& recognizer) {
    dev::log(recognizer.numberOfTapsRequired() == 1 ? "single clicked." : "double clicked.");
    const NativeState& state = state_;
    const int mode = state.store.inAppMode;
    const auto appId = state.houseAds.hAdAppId.get();
    const std::string url = state.houseAds.hAdAppUrl.get();
    auto& application = dev::Application::shared();
    if (mode != CLICK_JUMP && appId) {
        if (!manager_.showAppInApp(*appId) && !url.empty())
            application.openURL(url);
    }
    if (mode == CLICK_JUMP || !appId) {
        if (!url.empty())
            application.openURL(url);
    }
}

void HouseAdShow::removeView() {
    if (imageview)
        imageview->removeFromSuperview();
    imageview.reset();
}

}  // namespace ext::native

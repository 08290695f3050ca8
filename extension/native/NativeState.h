#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "extension/native/Guarded.h"
#include "extension/native/HouseAdWalk.h"
#include "extension/native/MakerClient.h"
#include "extension/native/Manager.h"
#include "extension/native/ReturnObjects.h"
#include "extension/native/StoreMode.h"
#include "runtime/extension/NativeExtension.h"

namespace ext::native {

// Ad networks.
enum AdNetwork { AD_NONE = 0, AD_INMOBI = 2, AD_ADMOB = 3 };

// Entries of the more-apps sheet.
inline constexpr int MORE_APPS_ITEMS = 53;

class BoardsController;

// The native side's state in one runtime, under the names the extension's design gives them,
// with their initial values. The extension's initializer makes it once per runtime and hands it
// to the runtime as the extension's data; the context initializer passes it on to the native
// functions (as their function data) and to the manager, and the threads the manager starts hold
// a share of it, so it outlives a runtime that ends while they are still running. Its values
// keep what they hold across a second context in the same runtime, except those
// resetForContext() puts back; a new runtime starts afresh. The server threads write many of them
// while the main thread reads them: those are atomics, texts and the house-ad list are Guarded
// (read and written whole under a lock). The rest belong to the main thread.
struct NativeState : std::enable_shared_from_this<NativeState> {
    // The extension's data: the runtime's share of the state.
    using Home = std::shared_ptr<NativeState>;
    static NativeState& ofExtensionData(void* data) { return **static_cast<Home*>(data); }
    // The state behind a native function's function data (or a context's native data).
    static NativeState& of(void* data) { return *static_cast<NativeState*>(data); }

    // The screen and the device as the script side and the manager found them.
    struct ScreenFacts {
        // Pixels, short side then long side, after setResolution.
        std::atomic<int> screenResolutionX{320};
        std::atomic<int> screenResolutionY{480};
        // Points, long side then short side; the banners are placed by these.
        std::atomic<int> DeviceWidth{480};
        std::atomic<int> DeviceHeight{320};
        // Available real memory in bytes, whole (the script side sees its low 32 bits).
        std::atomic<std::uint64_t> deviceMemory{0};
        // 0 other languages, 1 simplified Chinese, 2 traditional Chinese.
        std::atomic<int> langIndex{0};
    } screen;

    // The banners' settings and the mediation between the two networks (BannerMediation.cpp).
    struct Banner {
        std::atomic<int> adType{AD_NONE};
        Guarded<std::string> adNetworkId;
        // The id kept in the local data file, as readData found it.
        Guarded<std::optional<std::string>> savedNetworkId;
        // Anchor: 0 LeftOfTop .. 5 RightOfBottom.
        std::atomic<int> adPosition{4};
        std::atomic<int> adRefreshSeconds{60};
        std::atomic<float> adAlpha{0.8f};
        std::atomic<bool> enableAdRequest{true};
        std::atomic<bool> appEnableAdShow{true};
        std::atomic<bool> inMobiInitialized{false};
        std::atomic<bool> adReceived{false};
        // Each network's refresh generation: only the latest refresh acts.
        std::atomic<int> adMobRefreshId{0};
        std::atomic<int> inMobiRefreshId{0};
        // Main thread: the size of the banner last received, 0 before any.
        int adBannerWidth = 0;
        int adBannerHeight = 0;
    } banner;

    // The walk through the server's house-ad list and its current entry.
    HouseAdWalk houseAds{*this};

    // The server's dialog and the rating prompt (Dialogs.cpp, RatingPrompt.cpp, StorePage.cpp).
    struct PendingDialog {
        // The dialog waiting to be shown or answered: a present pendingUrl (even empty) means
        // one is.
        Guarded<std::optional<std::string>> pendingUrl, pendingTitle, pendingContent, pendingOk,
            pendingCancel, pendingAction;
        std::atomic<bool> showLoadingOff{false};
        std::atomic<bool> showLoadingDirectOff{false};
        std::atomic<bool> rate5Star{false};
        std::atomic<bool> appRated{false};
    } dialog;

    // What a tap on an advertised app does, and the more-apps sheet's list (MoreAppsSource.cpp).
    struct Store {
        std::atomic<int> inAppMode{CLICK_SHOW_INAPP};
        // While true the fallback of popWindow opens the more-apps sheet and isAppOnDevice
        // answers false; the server's "showPopWinApps" turns it off.
        std::atomic<bool> bShowInnerMoreApps{true};
        std::atomic<bool> showNativeMore{false};
        // The more-apps sheet's entries, and the catalogue index of each listed one.
        int itemCount = MORE_APPS_ITEMS;
        std::array<int, MORE_APPS_ITEMS> moreAppsIndexes{};
    } store;

    // The context the status events go to; null once it is finalized (events are then refused).
    std::atomic<FREContext> context{nullptr};
    // Main thread: the manager object, from the context initializer to the context finalizer.
    std::unique_ptr<Manager> managerInstance;
    // Game Center loads waiting for the script side.
    ReturnObjects returnObjects;
    // Main thread: the leaderboard and achievement screens' presenter, made on first use.
    std::shared_ptr<BoardsController> presenter;
    // The maker-server client's timing, taken by each fetch as it starts (tests shorten it).
    Guarded<ClientTiming> timing;
    // The native functions' table, with this state as their function data; it outlives every
    // context of the runtime.
    std::vector<FRENamedFunction> functions;

    // What a new manager puts back as it starts: the generations, the house-ad state and the
    // network id in use.
    void resetForContext();
};

}  // namespace ext::native

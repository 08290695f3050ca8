#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "extension/native/Manager.h"
#include "extension/native/ReturnObjects.h"
#include "runtime/extension/NativeExtension.h"

namespace ext::native {

// The values the native side shares for the whole process, under the names the extension's
// design gives them. They keep what they hold across a second context in the same process.
// Values that background threads write are atomics; the rest belong to the main thread.
struct ProcessState {
    // Pixels, short side then long side, after setResolution.
    std::atomic<int> screenResolutionX{320};
    std::atomic<int> screenResolutionY{480};
    // Points, long side then short side; the banners are placed by these.
    std::atomic<int> DeviceWidth{480};
    std::atomic<int> DeviceHeight{320};
    // Available real memory in bytes, whole (the script side sees its low 32 bits).
    std::atomic<std::uint64_t> deviceMemory{0};
    // While true the fallback of popWindow opens the more-apps sheet and isAppOnDevice answers
    // false; the server's "showPopWinApps" turns it off.
    std::atomic<bool> bShowInnerMoreApps{true};

    // The context the status events go to; null once it is finalized (events are then refused).
    std::atomic<FREContext> context{nullptr};
    // Main thread: the manager object, from the context initializer to the context finalizer.
    std::unique_ptr<Manager> managerInstance;
    // Made by the extension initializer.
    std::shared_ptr<ReturnObjects> returnObjects;
};

ProcessState& processState();

}  // namespace ext::native

#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "extension/native/Guarded.h"
#include "extension/native/HouseAdList.h"
#include "extension/native/MakerClient.h"

namespace ext::native {

struct NativeState;

// The walk through the server's house-ad list and its current entry. Its methods run on the list
// thread and the download threads as well as on the main thread, and need no manager: the
// values are atomics and guarded texts. `values` are the request values of the manager that
// fetched the list, for image downloads. One per runtime, inside its native state.
class HouseAdWalk {
  public:
    explicit HouseAdWalk(NativeState& owner) : state_(owner) {}
    HouseAdWalk(const HouseAdWalk&) = delete;
    HouseAdWalk& operator=(const HouseAdWalk&) = delete;

    // The list walk from the current index; true when an entry has been taken up.
    bool setHouseAdCmd(const RequestValues& values);
    // Reads entry `index` into the current-entry values; false when it is switched off or
    // missing.
    bool getHouseAdByIndex(const RequestValues& values, int index);
    // True when the current entry's app is installed (its URL opens on the device).
    bool checkHouseAdTarget();
    // Asks the main thread for a show and waits for it.
    void showHouseAd();
    // Counts a show of the current entry; false when its shows are used up and the walk moved
    // on.
    bool changeHouseAdAuto(const RequestValues& values);
    // Moves to the next entry.
    void changeHouseAdManu(const RequestValues& values);
    // What a new manager puts back as it starts: the list, the position and the current entry.
    void resetForContext();
    // What a finished manager leaves: no list and no current entry's texts.
    void clearEntry();

    Guarded<std::shared_ptr<const HouseAdList>> houseAdArray;
    std::atomic<bool> hAdLoopDisabled{false};
    std::atomic<bool> hAdReady{false};
    std::atomic<int> hAdIndex{0};
    std::atomic<int> hAdCounter{0};
    std::atomic<int> hAdEnabled{0};
    std::atomic<int> hAdIdleEnabled{0};
    std::atomic<int> hAdShow{0};
    std::atomic<int> hAdRate{0};
    // The generation of the show on screen: only the latest show's end acts.
    std::atomic<int> hAdShowId{0};
    Guarded<std::string> hAdImagePath;
    Guarded<std::string> hAdSuffix, hAdAppUrl, hAdImageName;
    // Read from the current entry; a value the entry holds counts even when it is empty.
    Guarded<std::optional<std::string>> hAdURLSchemes, hAdURLName, hAdAppId;

  private:
    std::shared_ptr<HouseAdEntry> entryAt(int index) const;
    // The entry is switched off for as long as the list lives.
    bool switchOffFully(HouseAdEntry& entry);

    NativeState& state_;
};

}  // namespace ext::native

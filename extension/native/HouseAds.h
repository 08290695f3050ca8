#pragma once

#include "extension/native/MakerClient.h"

namespace ext::native {

struct NativeState;

// The walk through the house-ad list and its current entry. These run on the list thread and
// the download threads as well as on the main thread, and need no manager: they work on the
// runtime's native state (atomics and guarded texts). `values` are the request values of the
// manager that fetched the list, for image downloads.

// The list walk from the current index; true when an entry has been taken up.
bool setHouseAdCmd(NativeState& state, const RequestValues& values);
// Reads entry `index` into the current-entry values; false when it is switched off or missing.
bool getHouseAdByIndex(NativeState& state, const RequestValues& values, int index);
// True when the current entry's app is installed (its URL opens on the device).
bool checkHouseAdTarget(NativeState& state);
// Asks the main thread for a show and waits for it.
void showHouseAd(NativeState& state);
// Counts a show of the current entry; false when its shows are used up and the walk moved on.
bool changeHouseAdAuto(NativeState& state, const RequestValues& values);
// Moves to the next entry.
void changeHouseAdManu(NativeState& state, const RequestValues& values);

}  // namespace ext::native

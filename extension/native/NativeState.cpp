/*
 * Puts back what a new manager needs: refresh generations, InMobi setup, house-ad state, received
 * flag and network id.
 */
#include "extension/native/NativeState.h"

namespace ext::native {

void NativeState::resetForContext() {
    banner.adMobRefreshId = 0;
    banner.inMobiRefreshId = 0;
    banner.inMobiInitialized = false;
    houseAds.resetForContext();
    banner.adReceived = false;
    banner.adNetworkId.set({});
}

}  // namespace ext::native

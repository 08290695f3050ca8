#include "extension/native/NativeState.h"

namespace ext::native {

void NativeState::resetForContext() {
    adMobRefreshId = 0;
    inMobiRefreshId = 0;
    inMobiInitialized = false;
    hAdIndex = 0;
    hAdCounter = 0;
    hAdShow = 0;
    hAdLoopDisabled = false;
    hAdShowId = 0;
    houseAdArray.set(nullptr);
    for (auto* text : {&hAdSuffix, &hAdAppUrl, &hAdImageName, &hAdImagePath})
        text->set({});
    for (auto* text : {&hAdURLSchemes, &hAdURLName, &hAdAppId})
        text->set(std::nullopt);
    hAdReady = false;
    hAdRate = 0;
    hAdEnabled = 0;
    hAdIdleEnabled = 0;
    adReceived = false;
    adNetworkId.set({});
}

}  // namespace ext::native

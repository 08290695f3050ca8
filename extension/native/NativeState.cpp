#include "extension/native/NativeState.h"

namespace ext::native {

void NativeState::resetForContext() {
    banner.adMobRefreshId = 0;
    banner.inMobiRefreshId = 0;
    banner.inMobiInitialized = false;
    houseAds.hAdIndex = 0;
    houseAds.hAdCounter = 0;
    houseAds.hAdShow = 0;
    houseAds.hAdLoopDisabled = false;
    houseAds.hAdShowId = 0;
    houseAds.houseAdArray.set(nullptr);
    for (auto* text :
         {&houseAds.hAdSuffix, &houseAds.hAdAppUrl, &houseAds.hAdImageName, &houseAds.hAdImagePath})
        text->set({});
    for (auto* text : {&houseAds.hAdURLSchemes, &houseAds.hAdURLName, &houseAds.hAdAppId})
        text->set(std::nullopt);
    houseAds.hAdReady = false;
    houseAds.hAdRate = 0;
    houseAds.hAdEnabled = 0;
    houseAds.hAdIdleEnabled = 0;
    banner.adReceived = false;
    banner.adNetworkId.set({});
}

}  // namespace ext::native

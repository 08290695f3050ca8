#include "extension/native/ProcessState.h"

namespace ext::native {

// Never destroyed: the client's threads may still read it while a program that exits with its
// device running destroys its statics.
ProcessState& processState() {
    static ProcessState* const state = new ProcessState;
    return *state;
}

void ProcessState::resetForContext() {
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

/*
 * Implements the InMobi client: per-runtime settings behind static InMobi calls, and a banner view
 * that will not load until InMobi::initialize has run and an app id is set. Each loadBanner first
 * arms the refresh timer when an interval is set. The banner therefore reloads itself on the main
 * run loop every interval until setRefreshInterval changes it or the view goes. Results and
 * dismiss events go to a weakly held delegate, with fetch failures mapped to InMobi error codes.
 */
#include "device/ads/InMobiBanner.h"

#include <atomic>

#include "device/core/DeviceLog.h"
#include "device/threads/MainRunLoop.h"
#include "runtime/core/Runtime.h"

namespace dev::ads {

namespace {

// The client's settings, one set per runtime (a later program start begins uninitialised).
struct InMobiSdk {
    int logLevel = 0;
    std::string appId;
    bool initialized = false;
};
InMobiSdk& sdk() {
    return rt::Runtime::current().state<InMobiSdk>();
}

AdError inmobiErrorOf(const BannerFetch& fetched) {
    // Server no-fill errors pass through unchanged. NotUnderstood becomes an internal error, and
    // NoReply or BadStatus becomes network unreachable, with the fetch detail appended.
    if (fetched.noFill)
        return *fetched.noFill;
    switch (fetched.failure) {
        case BannerFetch::Failure::TimedOut:
            return {kInMobiErrorTimeout, "Ad request timed out"};
        case BannerFetch::Failure::NotUnderstood:
            return {kInMobiErrorInternal, "Internal error: " + fetched.detail};
        default:
            return {kInMobiErrorNetworkUnreachable, "Network unreachable: " + fetched.detail};
    }
}

std::shared_ptr<InMobiBannerView> inmobiView(const std::shared_ptr<BannerView>& view) {
    return std::static_pointer_cast<InMobiBannerView>(view);
}

}  // namespace

void InMobi::setLogLevel(int level) {
    sdk().logLevel = level;
}
int InMobi::logLevel() {
    return sdk().logLevel;
}
void InMobi::initialize(const std::string& appId) {
    sdk().appId = appId;
    sdk().initialized = true;
    // The log line appears only if the level was already above zero when initialize is called.
    if (sdk().logLevel > 0)
        dev::log("[InMobi] initialized with " + appId);
}
bool InMobi::initialized() {
    return sdk().initialized;
}

InMobiBannerView::InMobiBannerView(Rect frame, std::string appId, int adSize)
    : BannerView(frame, "InMobi"), appId_(std::move(appId)), adSize_(adSize) {}

InMobiBannerView::~InMobiBannerView() {
    // A pending refresh is cancelled so it cannot fire for a view that is gone; the runtime check
    // skips this when no runtime exists.
    if (refreshCall_ != 0 && rt::Runtime::exists())
        MainRunLoop::cancel(refreshCall_);
}

void InMobiBannerView::setRefreshInterval(int seconds) {
    refreshInterval_ = seconds;
    // Changing the interval drops any pending refresh. The new interval takes effect at the next
    // loadBanner, which schedules again.
    if (refreshCall_ != 0)
        MainRunLoop::cancel(refreshCall_);
    refreshCall_ = 0;
}

void InMobiBannerView::scheduleRefresh() {
    // At most one refresh is pending at a time, and an interval of zero or less turns refreshing
    // off.
    if (refreshInterval_ <= 0 || refreshCall_ != 0)
        return;
    std::weak_ptr<BannerView> weak = std::static_pointer_cast<BannerView>(shared_from_this());
    refreshCall_ = MainRunLoop::performAfterDelay(refreshInterval_, [weak] {
        if (auto view = inmobiView(weak.lock())) {
            // The call id is cleared before loadBanner, so that the scheduleRefresh inside it arms
            // the next refresh and the reload repeats.
            view->refreshCall_ = 0;
            view->loadBanner();
        }
    });
}

void InMobiBannerView::loadBanner() {
    std::weak_ptr<InMobiBannerDelegate> delegate = delegate_;
    // verbose is fixed at request time, so changing the log level mid-request does not change what
    // this request logs.
    const bool verbose = InMobi::logLevel() > 0;
    const Size size = frame().size;
    const std::string sizeText = std::to_string(static_cast<int>(size.width)) + "x" +
                                 std::to_string(static_cast<int>(size.height));
    // The refresh is armed even when the request then fails for want of initialisation, so an
    // uninitialised banner keeps retrying every interval.
    scheduleRefresh();
    if (!InMobi::initialized() || appId_.empty()) {
        startRequest([delegate](const std::weak_ptr<BannerView>& weak) {
            deliver(weak, [&](const std::shared_ptr<BannerView>& view) {
                if (auto d = delegate.lock())
                    d->bannerDidFailRequestWithError(
                        inmobiView(view),
                        AdError{kInMobiErrorInvalidRequest,
                                "Invalid request: the client is not initialized"});
            });
        });
        return;
    }
    if (verbose)
        dev::log("[InMobi] loading a banner for " + appId_);
    startLoad(
        bannerUrl("inmobi-banner",
                  {{"app", appId_}, {"size", sizeText}, {"slot", std::to_string(adSize_)}}),
        [delegate, verbose](const std::shared_ptr<BannerView>& view, const BannerFetch& fetched) {
            if (verbose)
                dev::log(fetched.picture ? "[InMobi] banner received"
                                         : "[InMobi] banner request failed");
            auto d = delegate.lock();
            if (!d)
                return;
            if (fetched.picture)
                d->bannerDidReceiveAd(inmobiView(view));
            else
                d->bannerDidFailRequestWithError(inmobiView(view), inmobiErrorOf(fetched));
        });
}

void InMobiBannerView::tappedPicture() {
    std::weak_ptr<InMobiBannerDelegate> delegate = delegate_;
    openPage(
        nullptr,
        [delegate](const std::shared_ptr<BannerView>& view) {
            if (auto d = delegate.lock())
                d->bannerWillDismissScreen(inmobiView(view));
        },
        [delegate](const std::shared_ptr<BannerView>& view) {
            if (auto d = delegate.lock())
                d->bannerDidDismissScreen(inmobiView(view));
        });
}

}  // namespace dev::ads

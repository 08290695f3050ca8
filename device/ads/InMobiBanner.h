#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "device/ads/BannerView.h"

namespace dev::ads {

class InMobiBannerView;

// The InMobi client's error codes (the platform client's numbering).
enum InMobiErrorCode : long {
    kInMobiErrorInvalidRequest = 0,  // not initialised, or no app id
    kInMobiErrorNoFill = 1,
    kInMobiErrorInternal = 2,  // a reply not understood
    kInMobiErrorTimeout = 3,
    kInMobiErrorNetworkUnreachable = 4,  // no reply, or a status other than 200
};

// The banner size codes of the client.
inline constexpr int kInMobiAdSize320x50 = 15;
inline constexpr int kInMobiAdSize728x90 = 11;

// The client as a whole: its log level and the app id it is initialised with. Main thread.
class InMobi {
  public:
    // 0 silent; 1 and more log each request and its outcome to the device log.
    static void setLogLevel(int level);
    static int logLevel();
    static void initialize(const std::string& appId);
    static bool initialized();
};

// Hears a banner's events, on a device thread of the client, never on the main thread.
class InMobiBannerDelegate {
  public:
    virtual ~InMobiBannerDelegate() = default;
    virtual void bannerDidReceiveAd(const std::shared_ptr<InMobiBannerView>& banner) = 0;
    // `error` may be missing.
    virtual void bannerDidFailRequestWithError(const std::shared_ptr<InMobiBannerView>& banner,
                                               const std::optional<AdError>& error) = 0;
    virtual void bannerWillDismissScreen(const std::shared_ptr<InMobiBannerView>&) {}
    virtual void bannerDidDismissScreen(const std::shared_ptr<InMobiBannerView>&) {}
};

// The InMobi client's banner view: made with a frame, an app id and a size code; it reloads
// itself every refreshInterval seconds after a load (60 unless set; -1 switches that off). Each
// load fetches a banner from the "inmobi-banner" route; a received picture shows in the view.
// Main thread; the delegate hears on the client's threads.
class InMobiBannerView : public BannerView {
  public:
    static constexpr int kDefaultRefreshInterval = 60;

    InMobiBannerView(Rect frame, std::string appId, int adSize);
    ~InMobiBannerView() override;

    const std::string& appId() const { return appId_; }
    int adSize() const { return adSize_; }
    int refreshInterval() const { return refreshInterval_; }
    void setRefreshInterval(int seconds);
    void setDelegate(std::weak_ptr<InMobiBannerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    void loadBanner();

  protected:
    void tappedPicture() override;

  private:
    void scheduleRefresh();

    std::string appId_;
    int adSize_;
    int refreshInterval_ = kDefaultRefreshInterval;
    std::weak_ptr<InMobiBannerDelegate> delegate_;
    std::uint64_t refreshCall_ = 0;
};

}  // namespace dev::ads

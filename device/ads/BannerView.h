#pragma once

#include <functional>
#include <memory>
#include <string>

#include "device/ads/AdPage.h"
#include "device/ads/BannerFetch.h"
#include "device/ui/ImageView.h"

namespace dev::ads {

// What the two networks' banner views share: the picture of the last banner received, a
// request on a device thread of its own, and the full-screen ad page a tap on the picture opens.
// Main thread, except where said.
class BannerView : public ImageView {
  public:
    const AdPageHost& adPage() const { return page_; }
    // How many requests have been started.
    int requestsStarted() const { return requests_; }

  protected:
    BannerView(Rect frame, std::string network);

    // Runs `request` on a new device thread with the view. The view lives until the request
    // has ended, also when its owner lets it go first (a banner replaced by a new one still
    // tells its events), and is let go of on the main thread.
    using Request = std::function<void(const std::weak_ptr<BannerView>&)>;
    void startRequest(Request request);
    // Fetches `url` as a request. There, once a received picture is on the view, `report` runs
    // with the view and what came back (the events of the clients).
    using Report = std::function<void(const std::shared_ptr<BannerView>&, const BannerFetch&)>;
    void startLoad(const std::string& url, Report report);
    // Opens the page; `willDismiss` and `didDismiss` run on a device thread with the view.
    using Event = std::function<void(const std::shared_ptr<BannerView>&)>;
    void openPage(std::shared_ptr<ViewController> presenter, Event willDismiss, Event didDismiss);
    // On a device thread: runs `event` with the view if it is still alive, and lets the main
    // thread drop the reference this takes, as views are only ever let go of there.
    static void deliver(const std::weak_ptr<BannerView>& view, const Event& event);

    // The tap on the banner's picture.
    virtual void tappedPicture() = 0;

  private:
    std::string network_;
    AdPageHost page_;
    int requests_ = 0;
};

}  // namespace dev::ads

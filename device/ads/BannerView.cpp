#include "device/ads/BannerView.h"

#include "device/threads/DeviceThread.h"
#include "device/threads/MainRunLoop.h"
#include "device/ui/TapGestureRecognizer.h"

namespace dev::ads {

BannerView::BannerView(Rect frame, std::string network)
    : ImageView(frame), network_(std::move(network)) {
    setUserInteractionEnabled(true);
    addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](TapGestureRecognizer&) {
        if (image())
            tappedPicture();
    }));
}

void BannerView::deliver(const std::weak_ptr<BannerView>& view, const Event& event) {
    auto alive = view.lock();
    if (!alive)
        return;
    event(alive);
    MainRunLoop::performOnMain([drop = std::move(alive)] {});
}

void BannerView::startLoad(const std::string& url, Report report) {
    ++requests_;
    std::weak_ptr<BannerView> weak = std::static_pointer_cast<BannerView>(shared_from_this());
    DeviceThread::detach(network_ + " banner", [url, weak, report = std::move(report)] {
        const BannerFetch fetched = fetchBanner(url);
        if (DeviceThread::quitting())
            return;
        if (fetched.picture) {
            MainRunLoop::performOnMainAndWait([&] {
                if (auto view = weak.lock())
                    view->setImage(fetched.picture);
            });
        }
        deliver(weak, [&](const std::shared_ptr<BannerView>& view) { report(view, fetched); });
    });
}

void BannerView::openPage(std::shared_ptr<ViewController> presenter, Event willDismiss,
                          Event didDismiss) {
    std::weak_ptr<BannerView> weak = std::static_pointer_cast<BannerView>(shared_from_this());
    page_.open(
        network_, image(), std::move(presenter),
        [weak, willDismiss] { deliver(weak, willDismiss); },
        [weak, didDismiss] { deliver(weak, didDismiss); });
}

}  // namespace dev::ads

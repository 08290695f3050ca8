/*
 * Supplies the request and page plumbing shared by the banner clients. startRequest keeps the view
 * in a per-runtime list while a detached device thread runs the request, then removes it through
 * the main run loop. startLoad wraps fetchBanner in such a request, setting any picture on the
 * main thread before reporting. deliver runs an event only if the view is alive and hands its
 * reference back to the main thread for release.
 */
#include "device/ads/BannerView.h"

#include <algorithm>
#include <vector>

#include "device/threads/DeviceThread.h"
#include "device/threads/MainRunLoop.h"
#include "device/ui/TapGestureRecognizer.h"
#include "runtime/core/Runtime.h"

namespace dev::ads {

namespace {

// The banners whose requests are out, held by the main thread for as long as they are.
struct BannerRequests {
    std::vector<std::shared_ptr<BannerView>> held;
};

}  // namespace

BannerView::BannerView(Rect frame, std::string network)
    : ImageView(frame), network_(std::move(network)) {
    setUserInteractionEnabled(true);
    // Taps are ignored until a picture has been set, so an empty banner opens no page.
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
    // The locked reference is moved into a no-op main-thread task, so if it is the last one, the
    // view is released on the main thread rather than here.
    MainRunLoop::performOnMain([drop = std::move(alive)] {});
}

void BannerView::startRequest(Request request) {
    auto self = std::static_pointer_cast<BannerView>(shared_from_this());
    rt::Runtime::current().state<BannerRequests>().held.push_back(self);
    std::weak_ptr<BannerView> weak = self;
    DeviceThread::detach(network_ + " banner", [weak, request = std::move(request)] {
        request(weak);
        // A device that quits lets its runtime's banners go when it ends.
        MainRunLoop::performOnMain([weak] {
            auto& held = rt::Runtime::current().state<BannerRequests>().held;
            // Only one matching entry is erased, so two requests on the same view hold it twice
            // and each request's end releases one.
            if (auto it = std::find(held.begin(), held.end(), weak.lock()); it != held.end())
                held.erase(it);
        });
    });
}

void BannerView::startLoad(const std::string& url, Report report) {
    ++requests_;
    startRequest([url, report = std::move(report)](const std::weak_ptr<BannerView>& weak) {
        const BannerFetch fetched = fetchBanner(url);
        // If the thread is quitting, neither the picture nor the report is delivered.
        if (DeviceThread::quitting())
            return;
        if (fetched.picture) {
            // Waiting for the main thread ensures the picture is on the view before report runs.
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

/*
 * Builds the full-screen ad page and the host that presents and dismisses it. AdPageHost::open
 * makes at most one page at a time and presents it. The page gets a close callback that dismisses
 * it, clears the host's slot through a weak pointer, and sends the two dismiss events from a
 * detached device thread. AdPage::close runs that callback at most once, and the Close label's tap
 * reaches it through a weak reference to the page.
 */
#include "device/ads/AdPage.h"

#include <algorithm>

#include "device/threads/DeviceThread.h"
#include "device/ui/ImageView.h"
#include "device/ui/Label.h"
#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/Window.h"

namespace dev::ads {

namespace {

const Color kPage = Color::rgb(24, 28, 36);
const Color kAdAccent = Color::rgb(0, 122, 255);

}  // namespace

AdPage::AdPage(std::string network, std::optional<Image> picture,
               std::function<void(AdPage&)> onClose)
    : network_(std::move(network)), picture_(std::move(picture)), onClose_(std::move(onClose)) {}

void AdPage::close() {
    // The closed_ flag makes close idempotent, so repeated taps dismiss the page and send its
    // events only once.
    if (closed_)
        return;
    closed_ = true;
    if (onClose_)
        onClose_(*this);
}

void AdPage::loadView() {
    const Rect screen = Window::key().bounds();
    auto page = std::make_shared<View>(screen);
    page->setBackgroundColor(kPage);
    page->setOpaque(true);

    const double width = screen.size.width;
    const double height = screen.size.height;
    if (picture_) {
        const Size size = picture_->size();
        // The picture is fitted inside the screen, less 20 points on each side and 140 points of
        // height, keeping its aspect. For example, a 320 x 50 banner on an 800 x 480 screen scales
        // by min(760/320, 340/50) = 2.375 to 760 x 118.75, centred. The max keeps a zero height
        // from being a divisor.
        const double scale =
            std::min((width - 40) / size.width, (height - 140) / std::max(1.0, size.height));
        const double w = size.width * scale;
        const double h = size.height * scale;
        auto art = std::make_shared<ImageView>(makeRect((width - w) / 2, (height - h) / 2, w, h));
        art->setImage(picture_);
        page->addSubview(art);
    }
    auto title = std::make_shared<Label>(makeRect(20, 10, width - 140, 34));
    title->setText(network_ + " ad");
    title->setFont(17, true);
    title->setTextColor(Color::white());
    page->addSubview(title);

    auto close = std::make_shared<Label>(makeRect(width - 96, 10, 80, 34));
    close->setText("Close");
    close->setFont(16, true);
    close->setTextColor(Color::white());
    close->setAlignment(TextAlignment::Center);
    close->setBackgroundColor(kAdAccent);
    close->setCornerRadius(6);
    close->setUserInteractionEnabled(true);
    // The tap holds the page only weakly, so the label's recognizer does not keep its own
    // controller alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    close->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak](auto&) {
        if (auto self = std::static_pointer_cast<AdPage>(weak.lock()))
            self->close();
    }));
    page->addSubview(close);
    close_ = close;
    setView(page);
}

void AdPageHost::open(const std::string& network, std::optional<Image> picture,
                      std::shared_ptr<ViewController> presenter, std::function<void()> willDismiss,
                      std::function<void()> didDismiss) {
    // A second open while a page is showing is ignored.
    if (state_->page)
        return;
    if (!presenter)
        presenter = Window::key().rootViewController();
    std::weak_ptr<State> state = state_;
    state_->page = std::make_shared<AdPage>(
        network, std::move(picture), [state, willDismiss, didDismiss](AdPage& page) {
            // A strong reference is taken first, because resetting host->page just below may drop
            // the last owner of the page whose callback is running.
            auto keep = std::static_pointer_cast<AdPage>(page.shared_from_this());
            keep->dismissViewController(true);
            if (auto host = state.lock())
                host->page.reset();
            // The events come from a thread of the client, as on the platform: will-dismiss at
            // once, did-dismiss once the page has slid away (on the runtime's clock).
            DeviceThread::detach("ad page dismissed", [willDismiss, didDismiss] {
                willDismiss();
                // didDismiss is sent only if sleepFor returns true; otherwise willDismiss is the
                // only event sent.
                if (DeviceThread::sleepFor(ViewController::kTransitionSeconds))
                    didDismiss();
            });
        });
    presenter->presentViewController(state_->page, true);
}

}  // namespace dev::ads

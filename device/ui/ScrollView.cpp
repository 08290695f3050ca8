/*
 * Moves its content by changing the bounds' origin. dragBy and endDrag come from the screen's
 * touch routing, and setContentOffset either jumps there or slides there with a per-frame clock
 * call. Every origin change reaches the delegate as didScroll through boundsOriginChanged; a drag
 * that ends, or a slide that arrives, reports didEndDecelerating. settle_ holds the clock call's
 * id, so a new drag or offset cancels any slide in progress.
 */
#include "device/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "device/ui/Animation.h"
#include "runtime/core/Runtime.h"
#include "runtime/loop/ClockCalls.h"

namespace dev {

ScrollView::ScrollView(Rect frame) : View(frame) {
    setClipsToBounds(true);
}

void ScrollView::setContentSize(Size size) {
    contentSize_ = size;
}

double ScrollView::clampX(double x) const {
    // The offset runs from 0 to how far the content extends past the visible width; e.g. content
    // 960 wide in a 320-point view gives 0 to 640, and content narrower than the view allows only
    // 0.
    const double most = std::max(0.0, contentSize_.width - bounds().size.width);
    return std::clamp(x, 0.0, most);
}

int ScrollView::pageCount() const {
    const double width = bounds().size.width;
    // The small epsilon keeps an exact multiple from rounding up, so 960 over 320 gives 3 pages.
    return width > 0 ? static_cast<int>(std::ceil(contentSize_.width / width - 1e-9)) : 0;
}

int ScrollView::currentPage() const {
    const double width = bounds().size.width;
    return width > 0 ? static_cast<int>(std::lround(contentOffset().x / width)) : 0;
}

void ScrollView::boundsOriginChanged() {
    if (auto delegate = delegate_.lock())
        delegate->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    rt::ClockCalls& calls = rt::ClockCalls::of(rt::Runtime::current());
    calls.cancel(settle_);
    settle_ = 0;
    if (!animated) {
        // No clamping here; setBounds reports the move through boundsOriginChanged.
        setBounds(Rect{offset, bounds().size});
        return;
    }
    // Moved on the clock by hand: the bounds are not what View::animate animates.
    const Point from = contentOffset();
    const double startMs = rt::Runtime::current().clockMs();
    std::weak_ptr<View> weak = weak_from_this();
    settle_ = calls.everyFrame([weak, from, offset, startMs, this] {
        auto self = weak.lock();
        if (!self)
            return;
        // t is the share of kSettleSeconds passed on the runtime's clock, and the eased f places
        // the offset between start and target.
        const double t = (rt::Runtime::current().clockMs() - startMs) / (kSettleSeconds * 1000);
        const double f = Animation::progress(AnimationCurve::EaseOut, t);
        setBounds(Rect{{from.x + (offset.x - from.x) * f, from.y + (offset.y - from.y) * f},
                       bounds().size});
        // Once t reaches 1, the call cancels itself and the delegate hears that the page was
        // reached.
        if (t < 1 - 1e-9)
            return;
        rt::ClockCalls::of(rt::Runtime::current()).cancel(settle_);
        settle_ = 0;
        if (auto delegate = delegate_.lock())
            delegate->scrollViewDidEndDecelerating(*this);
    });
}

void ScrollView::dragBy(double dx) {
    // The first step of a drag records where it began and stops any slide still running.
    if (!dragging_) {
        dragging_ = true;
        dragStartX_ = contentOffset().x;
        rt::ClockCalls::of(rt::Runtime::current()).cancel(settle_);
        settle_ = 0;
    }
    // A finger moving left shows what lies to the right.
    setBounds(Rect{{clampX(contentOffset().x - dx), contentOffset().y}, bounds().size});
}

void ScrollView::endDrag() {
    if (!dragging_)
        return;
    dragging_ = false;
    const double width = bounds().size.width;
    if (!paging_ || width <= 0) {
        if (auto delegate = delegate_.lock())
            delegate->scrollViewDidEndDecelerating(*this);
        return;
    }
    // E.g. width 320 and a drag starting at 320 (page 1): moving 70 passes a fifth (64) and goes
    // to page 2, while moving 50 stays on page 1; the result is then kept within the pages.
    const int startPage = static_cast<int>(std::lround(dragStartX_ / width));
    const double moved = contentOffset().x - dragStartX_;
    int page = startPage;
    if (moved >= width / 5)
        page = startPage + 1;
    else if (moved <= -width / 5)
        page = startPage - 1;
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    setContentOffset({clampX(page * width), contentOffset().y}, true);
}

}  // namespace dev

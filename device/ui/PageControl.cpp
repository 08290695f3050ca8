/*
 * Keeps a page count and a current page clamped to it, and draws one dot per page centred in the
 * bounds. Once a value-changed target is set, two half-width subviews are added whose taps step
 * the page back or forward. The tap handlers hold the control weakly and call the target only when
 * clamping lets the page actually move. layoutSubviews sizes the halves to the current bounds.
 */
#include "device/ui/PageControl.h"

#include <algorithm>
#include <numbers>

#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/ViewChanges.h"

namespace dev {

namespace {
constexpr double kDotDiameter = 7;
constexpr double kDotSpacing = 9;  // between two dots' edges
}  // namespace

PageControl::PageControl(Rect frame) : View(frame) {}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Shrinking the count pulls the current page back into range; with 0 pages it becomes 0.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    ViewChanges::mark();
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    ViewChanges::mark();
}

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    ViewChanges::mark();
}

void PageControl::setValueChanged(std::function<void(PageControl&)> target) {
    valueChanged_ = std::move(target);
    // The halves are made only on the first call; later calls just replace the target.
    if (back_)
        return;
    std::weak_ptr<View> weak = weak_from_this();
    const auto half = [&](int step) {
        auto view = std::make_shared<View>();
        view->addGestureRecognizer(
            std::make_shared<TapGestureRecognizer>([weak, step](TapGestureRecognizer&) {
                auto self = std::static_pointer_cast<PageControl>(weak.lock());
                if (!self)
                    return;
                const int before = self->current_;
                self->setCurrentPage(before + step);
                // At the first or last page, the clamp leaves current_ unchanged and the target is
                // not called.
                if (self->current_ != before && self->valueChanged_)
                    self->valueChanged_(*self);
            }));
        addSubview(view);
        return view;
    };
    back_ = half(-1);
    forward_ = half(1);
    // Sizes the new halves to the bounds at once.
    layoutSubviews();
}

void PageControl::layoutSubviews() {
    if (!back_)
        return;
    const Rect b = bounds();
    back_->setFrame(makeRect(0, 0, b.size.width / 2, b.size.height));
    forward_->setFrame(makeRect(b.size.width / 2, 0, b.size.width / 2, b.size.height));
}

void PageControl::drawContent(cairo_t* cr, double alpha) const {
    if (pages_ == 0 || (pages_ == 1 && hidesForSinglePage_))
        return;
    const Rect b = bounds();
    // Example: 3 pages span 3*7 + 2*9 = 39 points, so the first centre is at midX - 19.5 + 3.5 =
    // midX - 16, and each next centre is 16 points further.
    const double total = pages_ * kDotDiameter + (pages_ - 1) * kDotSpacing;
    double x = b.midX() - total / 2 + kDotDiameter / 2;
    for (int i = 0; i < pages_; ++i, x += kDotDiameter + kDotSpacing) {
        cairo_arc(cr, x, b.midY(), kDotDiameter / 2, 0, 2 * std::numbers::pi);
        cairo_set_source_rgba(cr, 1, 1, 1, (i == current_ ? 1.0 : 0.35) * alpha);
        cairo_fill(cr);
    }
}

}  // namespace dev

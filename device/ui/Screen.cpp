/*
 * Keeps three full-screen layers (the key window, the alert layer and the notice layer) and turns
 * the runtime's overlay calls into drawing and touch routing for them. draw renders all three into
 * a cached ARGB surface at the target's device scale whenever ViewChanges reports a change or the
 * scale differs, then copies only the box of non-transparent pixels. A pointer down picks a target
 * by hit-testing the layers from the top and remembers the nearest ScrollView at or above it.
 * Moves past the slop turn the touch into that scroll view's drag, and an up within the slop
 * becomes a tap for the recognizers of the target and its ancestors. Notices are toasts on a clock
 * timer that fade and then remove themselves.
 */
#include "device/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "device/ui/AlertView.h"
#include "device/ui/Label.h"
#include "device/ui/ScrollView.h"
#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/ViewChanges.h"
#include "runtime/core/Runtime.h"
#include "runtime/loop/ClockCalls.h"

namespace dev {

namespace {

// Sizes are in points and the fade is in seconds; the padding is used inside the toast and,
// doubled, as the margin on each side of it.
constexpr double kNoticeFontSize = 13;
constexpr double kNoticePadding = 10;
constexpr double kNoticeBottomGap = 40;
constexpr double kNoticeFadeSeconds = 0.25;

// A view the size of the screen that holds others and is not drawn itself.
std::shared_ptr<View> makeLayer(Size points) {
    auto layer = std::make_shared<View>(Rect{{0, 0}, points});
    layer->setOpaque(false);
    return layer;
}

// The smallest box holding every pixel that is not fully transparent.
void opaqueBox(cairo_surface_t* surface, int& x, int& y, int& w, int& h) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The box starts empty (left past right, top past bottom) and grows with each row holding a
    // non-zero pixel; only an exactly zero pixel counts as empty, which in cairo's premultiplied
    // ARGB32 means fully transparent.
    int left = width, right = -1, top = height, bottom = -1;
    for (int row = 0; row < height; ++row) {
        const auto* px = reinterpret_cast<const std::uint32_t*>(
            data + static_cast<std::ptrdiff_t>(row) * stride);
        int first = 0;
        while (first < width && px[first] == 0)
            ++first;
        if (first == width)
            continue;
        // The row is known to hold a non-zero pixel at first, so this backward scan stops at or
        // before it.
        int last = width - 1;
        while (px[last] == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, row);
        bottom = row;
    }
    // right still at -1 means no row held anything, giving a zero box that draw takes as nothing
    // to draw; otherwise e.g. pixels in rows 3 to 5 and columns 10 to 19 give x 10, y 3, w 10, h
    // 3.
    if (right < 0) {
        x = y = w = h = 0;
        return;
    }
    x = left;
    y = top;
    w = right - left + 1;
    h = bottom - top + 1;
}

}  // namespace

Screen::Screen(Size points, Size pixels)
    : points_(points),
      pixels_(pixels),
      key_(std::make_shared<Window>(Rect{{0, 0}, points})),
      alerts_(makeLayer(points)),
      notices_(makeLayer(points)) {
    // With interaction off, View::hitTest skips the whole layer, so touches fall through to the
    // alerts and the key window.
    notices_->setUserInteractionEnabled(false);
}

Screen::~Screen() {
    AlertView::releaseShown(*alerts_);
}

Screen& Screen::install(rt::Runtime& runtime, Size points, Size pixels) {
    // The runtime keeps the shared pointer as its overlay, and the returned reference stays valid
    // while it does.
    auto screen = std::make_shared<Screen>(points, pixels);
    runtime.setScreenOverlay(screen);
    screen->key_->rootViewController();  // the root controller's view, ready for subviews
    // Marking a change makes changed() report true, so the overlay gets drawn.
    ViewChanges::mark();
    return *screen;
}

Screen& Screen::current() {
    // The overlay may be another kind of ScreenOverlay, so the cast decides whether a Screen is
    // installed.
    auto* screen = dynamic_cast<Screen*>(rt::Runtime::current().screenOverlay());
    if (!screen)
        throw std::logic_error("no device screen has been installed");
    return *screen;
}

bool Screen::installed() {
    return rt::Runtime::exists() &&
           dynamic_cast<Screen*>(rt::Runtime::current().screenOverlay()) != nullptr;
}

void Screen::showNotice(const std::string& text, double seconds) {
    // Iterates over a copy, since removing each toast changes the layer's own list.
    for (auto shown = notices_->subviews(); const auto& view : shown)
        view->removeFromSuperview();
    auto& calls = rt::ClockCalls::of(rt::Runtime::current());
    // Cancelling the previous notice's timer leaves only the new toast's fade pending.
    calls.cancel(noticeTimer_);

    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(kNoticeFontSize, false);
    label->setTextColor(Color::white());
    label->setAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    // The toast is the screen's width less two paddings on each side, whatever the text's length;
    // e.g. a 320-point screen gives a 280-point toast with 260 points for the text, and the height
    // is the wrapped text plus a padding above and below.
    const double maxWidth = points_.width - 4 * kNoticePadding;
    const double textHeight = label->heightForWidth(maxWidth - 2 * kNoticePadding);
    const double width = maxWidth;
    const double height = textHeight + 2 * kNoticePadding;
    // Centred across, with its bottom kNoticeBottomGap points above the screen's bottom.
    auto toast = std::make_shared<View>(
        Rect{{(points_.width - width) / 2, points_.height - kNoticeBottomGap - height},
             {width, height}});
    toast->setBackgroundColor(Color::gray(0, 0.75));
    toast->setCornerRadius(8);
    toast->setUserInteractionEnabled(false);
    label->setFrame(
        Rect{{kNoticePadding, kNoticePadding}, {width - 2 * kNoticePadding, textHeight}});
    toast->addSubview(label);
    notices_->addSubview(toast);

    // Weak, so a pending timer does not keep a toast alive after it has been removed.
    std::weak_ptr<View> weak = toast;
    // A negative duration counts as zero; the clock takes milliseconds.
    noticeTimer_ = calls.after(std::max(seconds, 0.0) * 1000, [weak] {
        auto shown = weak.lock();
        if (!shown)
            return;
        View::animate(
            kNoticeFadeSeconds, 0, AnimationCurve::EaseIn, [&] { shown->setAlpha(0); },
            [weak](bool) {
                if (auto gone = weak.lock())
                    gone->removeFromSuperview();
            });
    });
}

std::string Screen::noticeText() const {
    // Only showNotice adds to this layer and it clears the layer first, so there is at most one
    // toast; its first Label holds the text.
    for (const auto& toast : notices_->subviews()) {
        for (const auto& piece : toast->subviews()) {
            if (auto label = std::dynamic_pointer_cast<Label>(piece))
                return label->text();
        }
    }
    return "";
}

bool Screen::changed() const {
    return ViewChanges::pending();
}

void Screen::renderCache(double scaleX, double scaleY) {
    // The cache is the screen in device pixels, rounded up; e.g. 375 points at scale 1.5 gives
    // 563.
    const int width = static_cast<int>(std::ceil(points_.width * scaleX));
    const int height = static_cast<int>(std::ceil(points_.height * scaleY));
    // An existing surface is reused while its size matches; only a new size creates a new one.
    if (!cache_ || cairo_image_surface_get_width(cache_.get()) != width ||
        cairo_image_surface_get_height(cache_.get()) != height) {
        cache_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    }
    cacheScaleX_ = scaleX;
    cacheScaleY_ = scaleY;
    rt::CairoContextPtr cr(cairo_create(cache_.get()));
    // Clearing makes every pixel zero, which opaqueBox relies on to find empty areas; drawing then
    // goes back to OVER.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    cairo_scale(cr.get(), scaleX, scaleY);
    // Drawn in this order, so the alerts cover the key window and the notices cover both.
    key_->render(cr.get());
    alerts_->render(cr.get());
    notices_->render(cr.get());
    cr.reset();
    // Cairo requires a flush before the surface's bytes are read directly.
    cairo_surface_flush(cache_.get());
    opaqueBox(cache_.get(), boxX_, boxY_, boxW_, boxH_);
}

void Screen::draw(cairo_t* cr) {
    double scaleX = 1;
    double scaleY = 1;
    // Measuring a unit step in device space gives the target's current scale; taking absolute
    // values drops any flip.
    cairo_user_to_device_distance(cr, &scaleX, &scaleY);
    scaleX = std::abs(scaleX);
    scaleY = std::abs(scaleY);
    // Re-renders when views changed, when there is no cache yet, or when the scale differs from
    // the cache's; clearing the changes afterwards is what lets changed() become false.
    if (ViewChanges::pending() || !cache_ || scaleX != cacheScaleX_ || scaleY != cacheScaleY_) {
        renderCache(scaleX, scaleY);
        ViewChanges::clear();
    }
    // An empty box means nothing was drawn, so the stage is left untouched.
    if (boxW_ == 0)
        return;
    cairo_save(cr);
    // Undoing the scale puts one cache pixel on one device pixel, nearest filtering keeps them
    // sharp, and only the box is filled.
    cairo_scale(cr, 1 / scaleX, 1 / scaleY);
    cairo_set_source_surface(cr, cache_.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, boxX_, boxY_, boxW_, boxH_);
    cairo_fill(cr);
    cairo_restore(cr);
}

std::shared_ptr<View> Screen::hitTest(Point point) const {
    // Top layer first (notices, then alerts, then the key window); the first view found wins.
    for (const auto& layer : {notices_, alerts_, std::static_pointer_cast<View>(key_)}) {
        if (auto hit = layer->hitTest(point))
            return hit;
    }
    return nullptr;
}

bool Screen::pointerDown(double x, double y) {
    const Point at{x, y};
    auto target = hitTest(at);
    if (!target)
        return false;
    // Only one touch is tracked; a new down replaces any touch still under way.
    touch_ = std::make_unique<Touch>();
    touch_->target = target;
    // The nearest ScrollView at or above the target, if any, is the one a horizontal drag will
    // move.
    for (auto v = target; v; v = v->superview()) {
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(v)) {
            touch_->scroll = scroll;
            break;
        }
    }
    touch_->start = at;
    touch_->last = at;
    // Each touch gets a new serial, which recognizers use to skip a touch another recognizer has
    // already completed.
    touch_->serial = ++touches_;
    return true;
}

bool Screen::pointerMove(double x, double y) {
    if (!touch_)
        return false;
    const Point at{x, y};
    // A drag needs a scroll view and horizontal movement beyond kTouchSlop; vertical movement
    // never starts one. Any series under way on the target and its ancestors fails, since the
    // touch is no longer a tap.
    if (touch_->scroll && !touch_->dragging && std::abs(at.x - touch_->start.x) > kTouchSlop) {
        touch_->dragging = true;
        for (auto v = touch_->target; v; v = v->superview()) {
            for (const auto& recognizer : v->gestureRecognizers())
                recognizer->cancelSeries();
        }
        // The drag takes the whole way from where the touch began.
        touch_->scroll->dragBy(at.x - touch_->start.x);
    } else if (touch_->dragging) {
        // From then on each move passes only its step since the last one; e.g. a touch starting at
        // 100 that moves to 115 and then 120 passes 15, then 5.
        touch_->scroll->dragBy(at.x - touch_->last.x);
    }
    touch_->last = at;
    return true;
}

bool Screen::pointerUp(double x, double y) {
    if (!touch_)
        return false;
    // Applying the final position first lets the release itself start or continue a drag.
    pointerMove(x, y);
    // Moving the touch out first means the screen has no touch under way while endDrag or the
    // recognizers run.
    const std::unique_ptr<Touch> touch = std::move(touch_);
    if (touch->dragging) {
        touch->scroll->endDrag();
        return true;
    }
    // A tap only when the touch ended within the slop on both axes; a touch that went further
    // without becoming a drag, such as a vertical swipe, delivers nothing but still counts as
    // handled.
    const bool far =
        std::abs(x - touch->start.x) > kTouchSlop || std::abs(y - touch->start.y) > kTouchSlop;
    if (!far)
        deliverTap(*touch);
    return true;
}

// Recognizers of the touched view and of its ancestors see the tap; those another one waits
// for see it first, so a recognizer that waits knows whether the other is still possible.
void Screen::deliverTap(const Touch& touch) {
    std::vector<std::shared_ptr<TapGestureRecognizer>> recognizers;
    for (auto v = touch.target; v; v = v->superview()) {
        // One hidden or non-interactive view anywhere in the chain stops the tap for every
        // recognizer, including those already collected.
        if (v->hidden() || !v->userInteractionEnabled())
            return;
        for (const auto& recognizer : v->gestureRecognizers())
            recognizers.push_back(recognizer);
    }
    // Within each pass, recognizers keep the order of the chain, from the target outward.
    for (const bool waiting : {false, true}) {
        for (const auto& recognizer : recognizers) {
            if (recognizer->waitsForOthers() == waiting)
                recognizer->tapped(touch.serial);
        }
    }
}

bool Screen::keyDown(std::uint32_t keyCode) {
    // Alerts are asked from the frontmost down, and the first visible one that handles the key
    // ends the search; the key window is never asked.
    const auto layers = alerts_->subviews();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (!(*it)->hidden() && (*it)->keyDown(keyCode))
            return true;
    }
    return false;
}

}  // namespace dev

/*
 * A tap counts into taps_, and between taps a clock call fails the series if it expires; reaching
 * the required count recognizes. A recognizer whose mustFail_ entries are still possible is held
 * until each has failed (otherFailed then fires it) or one succeeds (otherSucceeded drops it). The
 * links are weak in both directions, so neither side keeps the other alive.
 */
#include "device/ui/TapGestureRecognizer.h"

#include "runtime/core/Runtime.h"

namespace dev {

TapGestureRecognizer::TapGestureRecognizer(std::function<void(TapGestureRecognizer&)> target)
    : target_(std::move(target)) {}

TapGestureRecognizer::~TapGestureRecognizer() = default;

void TapGestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling mid-series fails it, so recognizers waiting on this one are released.
    if (!enabled && (taps_ > 0 || held_))
        failed();
}

void TapGestureRecognizer::requireGestureRecognizerToFail(
    const std::shared_ptr<TapGestureRecognizer>& other) {
    // Null and self are ignored; the link is recorded on both sides.
    if (!other || other.get() == this)
        return;
    mustFail_.push_back(other);
    other->dependents_.push_back(weak_from_this());
}

bool TapGestureRecognizer::waitingOnOthers() const {
    for (const auto& weak : mustFail_) {
        if (auto other = weak.lock(); other && other->possible())
            return true;
    }
    return false;
}

void TapGestureRecognizer::stopTimer() {
    // Cancels only while a runtime exists; the id is reset either way.
    if (timer_ != 0 && rt::Runtime::exists())
        rt::ClockCalls::of(rt::Runtime::current()).cancel(timer_);
    timer_ = 0;
}

void TapGestureRecognizer::tapped(std::uint64_t touch) {
    // Skips a touch this recognizer was told belongs to another's success; touch 0 is never
    // skipped this way.
    if (!enabled_ || (touch != 0 && touch == ignoreTouch_))
        return;
    lastTouch_ = touch;
    if (held_)
        return;  // already recognized; a further tap does not make a second recognition
    ++taps_;
    stopTimer();
    if (taps_ >= required_) {
        recognized();
        return;
    }
    // The next tap of the series must come within the interval.
    std::weak_ptr<TapGestureRecognizer> self = weak_from_this();
    // E.g. a double tap: the first tap sets taps_ to 1 and starts a 350 ms timer, and a second tap
    // in time reaches 2 and recognizes; otherwise the timer fails the series.
    timer_ = rt::ClockCalls::of(rt::Runtime::current()).after(kMultiTapInterval * 1000, [self] {
        if (auto me = self.lock()) {
            me->timer_ = 0;
            me->failed();
        }
    });
}

void TapGestureRecognizer::cancelSeries() {
    if (taps_ > 0)
        failed();
}

void TapGestureRecognizer::recognized() {
    taps_ = 0;
    if (waitingOnOthers()) {
        held_ = true;
        return;
    }
    fire();
}

void TapGestureRecognizer::fire() {
    held_ = false;
    auto self = shared_from_this();  // the target may drop the last other reference
    // Dependents drop what they hold before the target runs.
    for (const auto& weak : dependents_) {
        if (auto other = weak.lock())
            other->otherSucceeded(*this);
    }
    if (target_)
        target_(*this);
}

void TapGestureRecognizer::failed() {
    taps_ = 0;
    held_ = false;
    stopTimer();
    auto self = shared_from_this();
    for (const auto& weak : dependents_) {
        if (auto other = weak.lock())
            other->otherFailed(*this);
    }
}

void TapGestureRecognizer::otherFailed(TapGestureRecognizer&) {
    if (held_ && !waitingOnOthers())
        fire();
}

void TapGestureRecognizer::otherSucceeded(TapGestureRecognizer& other) {
    // What this one saw belongs to the other's gesture, the tap that completed it included.
    ignoreTouch_ = other.lastTouch_;
    taps_ = 0;
    held_ = false;
    stopTimer();
}

}  // namespace dev

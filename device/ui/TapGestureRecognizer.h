#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/loop/ClockCalls.h"

namespace dev {

class View;

// Recognizes a number of taps in a row on its view and then calls its target. Taps of a series
// must each follow the last within kMultiTapInterval on the runtime's clock, or the series
// fails. A recognizer told to wait for another one to fail (requireToFail) holds its
// recognition until that one has failed, and is dropped if it succeeds: a single tap that
// waits for a double tap fires only once the double-tap interval has passed without a second
// tap. Main thread only.
class TapGestureRecognizer : public std::enable_shared_from_this<TapGestureRecognizer> {
  public:
    static constexpr double kMultiTapInterval = 0.35;  // seconds between the taps of a series

    explicit TapGestureRecognizer(std::function<void(TapGestureRecognizer&)> target = {});
    ~TapGestureRecognizer();

    int numberOfTapsRequired() const { return required_; }
    void setNumberOfTapsRequired(int taps) { required_ = taps < 1 ? 1 : taps; }
    void setTarget(std::function<void(TapGestureRecognizer&)> target) {
        target_ = std::move(target);
    }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void requireGestureRecognizerToFail(const std::shared_ptr<TapGestureRecognizer>& other);

    std::shared_ptr<View> view() const { return view_.lock(); }

    // A tap ended on the view (the screen's touch routing calls these). `touch` numbers the
    // touch, so that a tap another recognizer has just completed is not counted here too.
    // Recognizers that others wait for must see a tap before those others do.
    void tapped(std::uint64_t touch = 0);
    bool waitsForOthers() const { return !mustFail_.empty(); }
    // The touch became something else (a drag): the series so far fails.
    void cancelSeries();
    // Whether a series is under way that may still succeed.
    bool possible() const { return taps_ > 0; }

  private:
    friend class View;
    void attach(std::weak_ptr<View> view) { view_ = std::move(view); }
    void recognized();
    void fire();
    void failed();
    void otherFailed(TapGestureRecognizer& other);
    void otherSucceeded(TapGestureRecognizer& other);
    bool waitingOnOthers() const;
    void stopTimer();

    std::function<void(TapGestureRecognizer&)> target_;
    std::weak_ptr<View> view_;
    int required_ = 1;
    bool enabled_ = true;
    int taps_ = 0;
    bool held_ = false;
    std::uint64_t lastTouch_ = 0;
    std::uint64_t ignoreTouch_ =
        0;  // recognized, waiting for the recognizers it depends on to fail
    rt::ClockCalls::Id timer_ = 0;
    std::vector<std::weak_ptr<TapGestureRecognizer>> mustFail_;
    std::vector<std::weak_ptr<TapGestureRecognizer>> dependents_;
};

}  // namespace dev

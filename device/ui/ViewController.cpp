/*
 * Makes a controller's view on first use, and presents or dismisses another controller's view as a
 * modal subview of the key window. A presentation links both controllers: the presenter owns the
 * presented one, which knows its presenter weakly. Appearance callbacks bracket each change, and
 * the completion runs at the next clock tick, or when the slide ends.
 */
#include "device/ui/ViewController.h"

#include "device/ui/Window.h"
#include "runtime/core/Runtime.h"
#include "runtime/loop/ClockCalls.h"

namespace dev {

namespace {

// A completion that runs at the next tick, as the platform runs it after the transition.
void runLater(std::function<void()> completion) {
    // An empty completion is dropped rather than scheduled.
    if (completion)
        rt::ClockCalls::of(rt::Runtime::current()).after(0, std::move(completion));
}

}  // namespace

const std::shared_ptr<View>& ViewController::view() {
    if (!view_) {
        loadView();
        // A loadView override that sets no view still yields an empty view, so viewDidLoad always
        // has one.
        if (!view_)
            view_ = std::make_shared<View>();
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadView() {
    // Sized by whoever shows it: the window for its root, a presenter for what it presents.
    view_ = std::make_shared<View>();
    view_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller,
                                           bool animated, std::function<void()> completion) {
    // A presenter shows one controller at a time, and a controller already presented elsewhere is
    // refused; both return silently without running the completion.
    if (!controller || presented_ || controller->presentingViewController())
        return;
    presented_ = controller;
    controller->presenting_ = weak_from_this();
    Window& window = Window::key();
    const Rect screen = window.bounds();
    const auto& shown = controller->view();
    controller->viewWillAppear(animated);
    // When animated, it starts just below the bottom edge, e.g. at (0,320) on a 480×320 screen,
    // and slides to (0,0).
    shown->setFrame(animated ? Rect{{0, screen.size.height}, screen.size} : screen);
    // Nothing below a presented view is reached while it shows, also while it slides in or out.
    shown->setModal(true);
    window.addSubview(shown);
    if (!animated) {
        controller->viewDidAppear(false);
        runLater(std::move(completion));
        return;
    }
    // Weak, so a pending slide-in does not keep a controller alive that was dismissed and dropped
    // meanwhile.
    std::weak_ptr<ViewController> weak = controller;
    View::animate(
        kTransitionSeconds, 0, AnimationCurve::EaseOut, [&] { shown->setFrame(screen); },
        [weak, completion = std::move(completion)](bool) {
            if (auto presented = weak.lock())
                presented->viewDidAppear(true);
            if (completion)
                completion();
        });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // On a presented controller with no presentation of its own, this forwards to the presenter;
    // with neither, nothing happens and the completion is dropped.
    if (!presented_) {
        if (auto presenter = presenting_.lock())
            presenter->dismissViewController(animated, std::move(completion));
        return;
    }
    // The links are cut at once, so a new presentation can start before the slide-out ends.
    auto controller = std::move(presented_);
    presented_.reset();
    controller->presenting_.reset();
    controller->viewWillDisappear(animated);
    const auto& shown = controller->view();
    if (!animated) {
        shown->removeFromSuperview();
        shown->setModal(false);
        controller->viewDidDisappear(false);
        runLater(std::move(completion));
        return;
    }
    // Keeps its size and moves to just below the screen's bottom edge.
    const Rect gone{{0, Window::key().bounds().size.height}, shown->frame().size};
    View::animate(
        kTransitionSeconds, 0, AnimationCurve::EaseIn, [&] { shown->setFrame(gone); },
        [controller, completion = std::move(completion)](bool) {
            controller->view()->removeFromSuperview();
            controller->view()->setModal(false);
            controller->viewDidDisappear(true);
            if (completion)
                completion();
        });
}

}  // namespace dev

/*
 * Records the frame and alpha changes that a block makes to views and plays them back over time on
 * the runtime's clock. Animation::run points recordingInto at a fresh track list while the changes
 * run, so recordFrame and recordAlpha gather one Track per view with its start and end values. A
 * per-frame call on rt::ClockCalls then mixes each track by the eased progress; at the end it sets
 * the exact end values, cancels itself and runs the completion. With no duration and no delay, the
 * end values are set at once and the completion is posted for later.
 */
#include "device/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/core/Runtime.h"
#include "runtime/loop/ClockCalls.h"

namespace dev {

namespace {

struct Track {
    // Weak, so an animation never keeps a view alive; applyTracks skips views that have gone.
    std::weak_ptr<View> view;
    std::optional<std::pair<Rect, Rect>> frame;
    std::optional<std::pair<double, double>> alpha;
};

// The tracks of the animation block being run (only while its changes run).
std::vector<Track>* recordingInto = nullptr;

Track& trackOf(View& view) {
    auto& tracks = *recordingInto;
    for (Track& track : tracks) {
        if (track.view.lock().get() == &view)
            return track;
    }
    tracks.push_back(Track{view.weak_from_this(), {}, {}});
    return tracks.back();
}

double mix(double from, double to, double f) {
    return from + (to - from) * f;
}

Rect mix(const Rect& from, const Rect& to, double f) {
    return {{mix(from.origin.x, to.origin.x, f), mix(from.origin.y, to.origin.y, f)},
            {mix(from.size.width, to.size.width, f), mix(from.size.height, to.size.height, f)}};
}

void applyTracks(const std::vector<Track>& tracks, double f) {
    for (const Track& track : tracks) {
        auto view = track.view.lock();
        if (!view)
            continue;
        if (track.frame)
            view->setFrame(f >= 1 ? track.frame->second
                                  : mix(track.frame->first, track.frame->second, f));
        if (track.alpha)
            view->setAlpha(f >= 1 ? track.alpha->second
                                  : mix(track.alpha->first, track.alpha->second, f));
    }
}

}  // namespace

bool Animation::recording() {
    return recordingInto != nullptr;
}

void Animation::recordFrame(View& view, Rect from, Rect to) {
    Track& track = trackOf(view);
    // A view recorded twice in one block keeps its first start and takes the last end: alpha 0 to
    // 0.5 and then 0.5 to 1 plays as 0 to 1.
    track.frame = {track.frame ? track.frame->first : from, to};
}

void Animation::recordAlpha(View& view, double from, double to) {
    Track& track = trackOf(view);
    track.alpha = {track.alpha ? track.alpha->first : from, to};
}

double Animation::progress(AnimationCurve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
        case AnimationCurve::Linear:
            return t;
        case AnimationCurve::EaseIn:
            return t * t;
        case AnimationCurve::EaseOut:
            // At t = 0.5, EaseIn gives 0.25 and EaseOut 0.75.
            return 1 - (1 - t) * (1 - t);
        case AnimationCurve::EaseInOut:
            return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

void Animation::run(double duration, double delay, AnimationCurve curve,
                    const std::function<void()>& changes, std::function<void(bool)> completion) {
    auto tracks = std::make_shared<std::vector<Track>>();
    {
        std::vector<Track>* outer = recordingInto;
        recordingInto = tracks.get();
        // Restores the outer list even if changes throws, so a run nested in another's changes
        // records into its own list and the outer one then resumes.
        struct Restore {
            std::vector<Track>* outer;
            ~Restore() { recordingInto = outer; }
        } restore{outer};
        if (changes)
            changes();
    }
    rt::Runtime& runtime = rt::Runtime::current();
    rt::ClockCalls& calls = rt::ClockCalls::of(runtime);
    if (duration <= 0 && delay <= 0) {
        applyTracks(*tracks, 1);
        // As with a real animation, the completion runs later, never inside the caller.
        if (completion)
            calls.after(0, [completion = std::move(completion)] { completion(true); });
        return;
    }
    const double startMs = runtime.clockMs() + std::max(delay, 0.0) * 1000;
    const double durationMs = std::max(duration, 0.0) * 1000;
    // The frame callback needs its own id to cancel itself, and that id exists only after
    // everyFrame returns, so it is shared through this pointer.
    auto id = std::make_shared<rt::ClockCalls::Id>(0);
    *id = calls.everyFrame(
        [&runtime, tracks, startMs, durationMs, curve, id, completion = std::move(completion)] {
            const double elapsed = runtime.clockMs() - startMs;
            if (elapsed < 0)
                return;
            // Clock values are sums of 1000/fps: allow for rounding at the end.
            const double t = durationMs > 0 ? elapsed / durationMs : 1;
            // For 0.2 seconds at 60 frames per second, twelve frame steps may sum to just under
            // 200 ms; the tolerance lets that frame end the animation.
            if (t < 1 - 1e-9) {
                applyTracks(*tracks, progress(curve, t));
                return;
            }
            applyTracks(*tracks, 1);
            rt::ClockCalls::of(runtime).cancel(*id);
            if (completion)
                completion(true);
        });
}

}  // namespace dev

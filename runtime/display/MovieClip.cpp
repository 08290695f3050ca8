/*
 * Runs a timeline-driven sprite. Every change of play state, frame or pending script goes through
 * scheduleChanged, which keeps the clip in its runtime's shared ClipSchedule exactly while busy()
 * holds. The static advanceAll and runPendingScripts walk that schedule as the two phases of a
 * tick. Entering a frame sets the frame, marks its script pending and calls buildFrame, which
 * reconciles placed_ with what the frame wants, reusing children that match by kind, name, symbol
 * and occurrence. Where game code can run, a strong reference keeps the clip alive.
 */
#include "runtime/display/MovieClip.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/ClipSchedule.h"
#include "runtime/display/DispatchReportingErrors.h"
#include "runtime/display/Shape.h"

namespace rt {

namespace {

// The busy clips of a runtime, for the timeline steps of its frames. Clips share it, so that
// one outliving its runtime (held by a static) can still leave it safely.
struct LiveClips {
    std::shared_ptr<ClipSchedule> schedule = std::make_shared<ClipSchedule>();
};

ClipSchedule* liveClips() {
    // Null when no runtime exists, which turns the static frame-loop steps into no-ops and makes
    // busyClipCount report 0.
    return Runtime::exists() ? Runtime::current().state<LiveClips>().schedule.get() : nullptr;
}

// One shared empty timeline stands in for a null one, so timeline_ is never null and totalFrames
// and frameAt can dereference it.
std::shared_ptr<const Timeline> emptyTimeline() {
    static const auto empty = std::make_shared<const Timeline>();
    return empty;
}

}  // namespace

MovieClip::MovieClip() : MovieClip(nullptr) {}

MovieClip::MovieClip(std::shared_ptr<const Timeline> timeline)
    : timeline_(timeline ? std::move(timeline) : emptyTimeline()) {
    // Without a runtime, schedule_ stays null and scheduleChanged returns at once, so the frame
    // loop never visits such a clip.
    if (Runtime::exists()) {
        schedule_ = Runtime::current().state<LiveClips>().schedule;
        order_ = schedule_->nextOrder();
        scheduleChanged();
    }
    try {
        buildFrame();
    } catch (...) {
        // No destructor runs for a clip whose construction failed: leave the schedule here.
        if (scheduled_)
            schedule_->leave(order_);
        throw;
    }
}

MovieClip::~MovieClip() {
    if (scheduled_)
        schedule_->leave(order_);
}

void MovieClip::scheduleChanged() {
    // Toggles only when busy() disagrees with scheduled_, so a repeated call neither joins twice
    // nor leaves twice.
    if (!schedule_ || busy() == scheduled_)
        return;
    scheduled_ = !scheduled_;
    if (scheduled_)
        schedule_->join(order_, *this);
    else
        schedule_->leave(order_);
}

void MovieClip::play() {
    playing_ = true;
    scheduleChanged();
}

void MovieClip::stop() {
    playing_ = false;
    scheduleChanged();
}

void MovieClip::setTimeline(std::shared_ptr<const Timeline> timeline) {
    timeline_ = timeline ? std::move(timeline) : emptyTimeline();
    currentFrame_ = 1;
    scriptPending_ = true;
    scheduleChanged();
    buildFrame();
}

std::string MovieClip::currentLabel() const {
    // currentFrame_ can lie past the authored frames, so the search starts at the last authored
    // one. On frame 5 of a three-entry list with a label only on frame 2, it checks 3, then 2, and
    // returns that label.
    for (int f = std::min(currentFrame_, static_cast<int>(timeline_->frames.size())); f >= 1; --f) {
        const auto& labels = timeline_->frames[static_cast<std::size_t>(f - 1)].labels;
        if (!labels.empty())
            return labels.front();
    }
    return "";
}

std::string MovieClip::currentFrameLabel() const {
    if (currentFrame_ > static_cast<int>(timeline_->frames.size()))
        return "";
    const auto& labels = timeline_->frames[static_cast<std::size_t>(currentFrame_ - 1)].labels;
    return labels.empty() ? "" : labels.front();
}

int MovieClip::resolveLabel(const std::string& label) const {
    if (auto f = timeline_->frameOfLabel(label))
        return *f;
    throw ArgumentError("Error #2109: Frame label " + label + " not found in scene Scene 1.", 2109);
}

void MovieClip::gotoAndPlay(int frame) {
    goTo(frame, true);
}
void MovieClip::gotoAndStop(int frame) {
    goTo(frame, false);
}
void MovieClip::gotoAndPlay(const std::string& label) {
    goTo(resolveLabel(label), true);
}
void MovieClip::gotoAndStop(const std::string& label) {
    goTo(resolveLabel(label), false);
}
void MovieClip::nextFrame() {
    // At the last frame the min yields the current frame, so goTo only stops the clip and returns.
    goTo(std::min(currentFrame_ + 1, totalFrames()), false);
}
void MovieClip::prevFrame() {
    goTo(std::max(currentFrame_ - 1, 1), false);
}

void MovieClip::goTo(int frame, bool play) {
    // Play state and scheduling change before the same-frame check, so gotoAndStop on the current
    // frame still stops the clip.
    playing_ = play;
    scheduleChanged();
    // With 4 frames, 0 becomes 1 and 99 becomes 4.
    frame = std::clamp(frame, 1, totalFrames());
    if (frame == currentFrame_)
        return;
    enterFrame(frame);
    runScript();
}

void MovieClip::enterFrame(int frame) {
    currentFrame_ = frame;
    // The flag stays set even on a stopped clip, keeping it scheduled until its script phase.
    scriptPending_ = true;
    scheduleChanged();
    buildFrame();
}

void MovieClip::addFrameScript(int index, std::function<void()> script) {
    if (script) {
        scripts_[index] = std::move(script);
    } else {
        scripts_.erase(index);
    }
}

void MovieClip::runScript() {
    if (!scriptPending_)
        return;
    // The flag is cleared before the script runs. A goto inside the script then enters its frame
    // with a fresh flag and runs that frame's script itself, and this script never runs twice for
    // one entry.
    scriptPending_ = false;
    scheduleChanged();
    auto it = scripts_.find(currentFrame_ - 1);
    if (it == scripts_.end())
        return;
    // The script may drop the last owner of this clip or replace itself.
    auto keepAlive = weak_from_this().lock();
    // The copy keeps the callable alive if the script erases or replaces its own map entry through
    // addFrameScript.
    auto script = it->second;
    script();
}

void MovieClip::advance() {
    if (!playing_ || scriptPending_ || totalFrames() <= 1)
        return;
    // Wraps to frame 1: on frame 4 of 4, 4 % 4 + 1 = 1; on frame 2, 2 % 4 + 1 = 3. The entered
    // frame's script waits for runPendingScripts.
    enterFrame(currentFrame_ % totalFrames() + 1);
}

void MovieClip::advanceAll() {
    auto* clips = liveClips();
    if (!clips)
        return;
    clips->forEach([](MovieClip& clip) {
        if (!clip.playing_ || clip.scriptPending_)
            return;
        const int from = clip.currentFrame_;
        // Entering a frame builds its children, whose constructors and listeners are game code
        // that may drop the clip's last owner. Swapping the frame's drawing runs none.
        std::shared_ptr<Object> keepAlive;
        // from % totalFrames + 1 is the frame advance is about to enter.
        if (!clip.swapsDrawingOnly(clip.frameAt(from % clip.totalFrames() + 1)))
            keepAlive = clip.weak_from_this().lock();
        runReportingErrors([&] { clip.advance(); },
                           [&] {
                               return "the timeline of " + describeObject(clip) +
                                      " leaving frame " + std::to_string(from);
                           });
    });
}

void MovieClip::runPendingScripts() {
    auto* clips = liveClips();
    if (!clips)
        return;
    clips->forEach([](MovieClip& clip) {
        if (!clip.scriptPending_)
            return;
        if (!clip.scripts_.contains(clip.currentFrame_ - 1)) {
            // Only the flag changes: no game code runs.
            clip.runScript();
            return;
        }
        auto keepAlive = clip.weak_from_this().lock();
        // Taken before the script runs, because the script may move the clip on and the report
        // must name the frame whose script failed.
        const int frame = clip.currentFrame_;
        runReportingErrors([&] { clip.runScript(); },
                           [&] {
                               return "the frame " + std::to_string(frame) + " script of " +
                                      describeObject(clip);
                           });
    });
}

std::size_t MovieClip::busyClipCount() {
    auto* clips = liveClips();
    return clips ? clips->busyCount() : 0;
}

const TimelineFrame* MovieClip::frameAt(int frame) const {
    // Null past the authored list: frame 5 of three entries gives null, which buildFrame treats as
    // an empty frame.
    return static_cast<std::size_t>(frame) <= timeline_->frames.size()
               ? &timeline_->frames[static_cast<std::size_t>(frame - 1)]
               : nullptr;
}

bool MovieClip::swapsDrawingOnly(const TimelineFrame* frame) const {
    // These are the conditions under which buildDrawingOnly takes its first branch with an
    // existing drawing and changes no child.
    return frame && frame->children.empty() && frame->drawing.made() && placed_.size() == 1 &&
           placed_.front().isDrawing && placed_.front().child->parent() == this;
}

bool MovieClip::buildDrawingOnly(const TimelineFrame* frame) {
    // Returns false, leaving the full reconcile to buildFrame, when the frame places children or
    // placed_ holds more than a lone drawing Shape.
    if (frame && !frame->children.empty())
        return false;
    if (placed_.size() > 1 || (placed_.size() == 1 && !placed_.front().isDrawing))
        return false;
    static const std::shared_ptr<Graphics> none;
    const std::shared_ptr<Graphics>& drawing = frame ? frame->drawing.get() : none;
    // A script may have taken the Shape away from this clip; then a new one is made below instead.
    const bool shown = !placed_.empty() && placed_.front().child->parent() == this;
    if (drawing && shown) {
        // The frame's Shape stays and shows the new frame's drawing: no child leaves or joins.
        auto& shape = static_cast<Shape&>(*placed_.front().child);
        if (shape.sharedGraphics() != drawing)
            shape.setSharedGraphics(drawing);
        if (getChildIndex(&shape) != 0)
            setChildIndex(&shape, 0);
        return true;
    }
    if (!drawing) {
        // placed_ is emptied before removeChild, so listeners of the removal already see no placed
        // children.
        const std::vector<Placed> previous = std::exchange(placed_, {});
        if (shown)
            removeChild(previous.front().child.get());
        return true;
    }
    auto shape = std::make_shared<Shape>(drawing);
    placed_ = {{true, "", "", 0, Matrix(), shape}};
    addChildAt(shape, 0);
    return true;
}

void MovieClip::buildFrame() {
    if (timeline_->frames.empty() && placed_.empty())
        return;
    const TimelineFrame* frame = frameAt(currentFrame_);
    if (buildDrawingOnly(frame))
        return;
    struct Want {
        std::string_view name, symbol;
        int occurrence;
        const TimelinePlacement* placement;
        std::shared_ptr<Graphics> drawing;
    };
    std::vector<Want> wanted;
    if (frame) {
        if (frame->drawing)
            wanted.push_back({"", "", 0, nullptr, frame->drawing.get()});
        for (const auto& p : frame->children) {
            // occurrence counts earlier children of this frame with the same name and symbol,
            // leaving out the drawing. Two unnamed instances of one symbol get 0 and 1, so each
            // matches its own counterpart on the next frame.
            int occurrence =
                static_cast<int>(std::count_if(wanted.begin(), wanted.end(), [&](const Want& w) {
                    return !w.drawing && w.name == p.name && w.symbol == p.symbol;
                }));
            wanted.push_back({p.name, p.symbol, occurrence, &p, nullptr});
        }
    }

    std::vector<Placed> next;
    next.reserve(wanted.size());
    std::vector<bool> kept(placed_.size(), false);
    for (const Want& w : wanted) {
        const bool isDrawing = w.drawing != nullptr;
        std::shared_ptr<DisplayObject> child;
        for (std::size_t i = 0; i < placed_.size(); ++i) {
            const Placed& old = placed_[i];
            // The first unkept old entry of the same kind, name, symbol and occurrence that is
            // still a child here is reused. kept stops one old child from matching twice, and a
            // child a script took away is made anew.
            if (!kept[i] && old.isDrawing == isDrawing && old.name == w.name &&
                old.symbol == w.symbol && old.occurrence == w.occurrence &&
                old.child->parent() == this) {
                kept[i] = true;
                child = old.child;
                if (isDrawing) {
                    // The frame's Shape stays and shows the drawing of the frame entered.
                    auto& shape = static_cast<Shape&>(*child);
                    if (shape.sharedGraphics() != w.drawing)
                        shape.setSharedGraphics(w.drawing);
                } else if (!(w.placement->matrix == old.matrix)) {
                    // A timeline change of placement moves the child; otherwise script changes
                    // stay.
                    child->setMatrix(w.placement->matrix);
                }
                break;
            }
        }
        // Placed keeps the timeline's matrix, not the child's current one, so the next frame
        // compares against what the timeline last set.
        Matrix m = w.placement ? w.placement->matrix : Matrix();
        if (!child) {
            if (w.drawing) {
                child = std::make_shared<Shape>(w.drawing);
            } else {
                child = w.placement->create ? w.placement->create() : nullptr;
                // A placement with no factory, or whose factory yields null, is skipped and not
                // recorded.
                if (!child)
                    continue;
                if (!w.name.empty())
                    child->setName(std::string(w.name));
                // Alpha and visibility are set only on creation, so a reused child keeps what
                // scripts gave it.
                child->setAlpha(w.placement->alpha);
                child->setVisible(w.placement->visible);
            }
            child->setMatrix(m);
        }
        next.push_back(
            {isDrawing, std::string(w.name), std::string(w.symbol), w.occurrence, m, child});
    }

    // Removal and added events run listeners that may move this clip to another frame; the
    // newer frame's build then stands and this one stops.
    const int building = currentFrame_;
    // placed_ takes the new list before any event, so a nested build started by a listener
    // reconciles against it.
    const std::vector<Placed> previous = std::exchange(placed_, next);
    for (std::size_t i = 0; i < previous.size() && currentFrame_ == building; ++i) {
        if (!kept[i] && previous[i].child->parent() == this) {
            removeChild(previous[i].child.get());
        }
    }
    for (std::size_t i = 0; i < next.size() && currentFrame_ == building; ++i) {
        const auto& child = next[i].child;
        // Timeline children take the lowest indices in frame order. The index is clamped because
        // skipped placements or listeners can leave fewer children than i. An existing child moves
        // to at most the last index: with i = 3 and 3 children, it moves to 2.
        int index = std::min(static_cast<int>(i), numChildren());
        if (child->parent() != this) {
            addChildAt(child, index);
        } else if (getChildIndex(child.get()) != std::min(index, numChildren() - 1)) {
            setChildIndex(child.get(), std::min(index, numChildren() - 1));
        }
    }
}

}  // namespace rt

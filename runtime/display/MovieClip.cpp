#include "runtime/display/MovieClip.h"

#include <algorithm>
#include <utility>

#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/DispatchReportingErrors.h"
#include "runtime/display/Shape.h"

namespace rt {

namespace {

// Every clip made in a runtime, for the timeline steps of its frames.
struct LiveClips {
    LiveRegistry<MovieClip> clips;
};

LiveRegistry<MovieClip>* liveClips() {
    return Runtime::exists() ? &Runtime::current().state<LiveClips>().clips : nullptr;
}

std::shared_ptr<const Timeline> emptyTimeline() {
    static const auto empty = std::make_shared<const Timeline>();
    return empty;
}

}  // namespace

MovieClip::MovieClip() : MovieClip(nullptr) {}

MovieClip::MovieClip(std::shared_ptr<const Timeline> timeline)
    : timeline_(timeline ? std::move(timeline) : emptyTimeline()) {
    if (auto* clips = liveClips())
        entry_ = clips->add(this);
    buildFrame();
}

MovieClip::~MovieClip() = default;

void MovieClip::setTimeline(std::shared_ptr<const Timeline> timeline) {
    timeline_ = timeline ? std::move(timeline) : emptyTimeline();
    currentFrame_ = 1;
    scriptPending_ = true;
    buildFrame();
}

std::string MovieClip::currentLabel() const {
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
    goTo(std::min(currentFrame_ + 1, totalFrames()), false);
}
void MovieClip::prevFrame() {
    goTo(std::max(currentFrame_ - 1, 1), false);
}

void MovieClip::goTo(int frame, bool play) {
    playing_ = play;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame == currentFrame_)
        return;
    enterFrame(frame);
    runScript();
}

void MovieClip::enterFrame(int frame) {
    currentFrame_ = frame;
    scriptPending_ = true;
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
    scriptPending_ = false;
    auto it = scripts_.find(currentFrame_ - 1);
    if (it == scripts_.end())
        return;
    // The script may drop the last owner of this clip or replace itself.
    auto keepAlive = weak_from_this().lock();
    auto script = it->second;
    script();
}

void MovieClip::advance() {
    if (!playing_ || scriptPending_ || totalFrames() <= 1)
        return;
    enterFrame(currentFrame_ % totalFrames() + 1);
}

void MovieClip::advanceAll() {
    auto* clips = liveClips();
    if (!clips)
        return;
    clips->forEach([](MovieClip& clip) {
        auto keepAlive = clip.weak_from_this().lock();
        // Entering a frame builds its children, whose constructors and listeners are game code.
        const int from = clip.currentFrame_;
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
        auto keepAlive = clip.weak_from_this().lock();
        const int frame = clip.currentFrame_;
        runReportingErrors([&] { clip.runScript(); },
                           [&] {
                               return "the frame " + std::to_string(frame) + " script of " +
                                      describeObject(clip);
                           });
    });
}

void MovieClip::buildFrame() {
    if (timeline_->frames.empty() && placed_.empty())
        return;
    struct Want {
        std::string name, symbol;
        int occurrence;
        const TimelinePlacement* placement;
        std::shared_ptr<Graphics> drawing;
    };
    std::vector<Want> wanted;
    if (static_cast<std::size_t>(currentFrame_) <= timeline_->frames.size()) {
        const TimelineFrame& frame = timeline_->frames[static_cast<std::size_t>(currentFrame_ - 1)];
        if (frame.drawing) {
            wanted.push_back(
                {"",
                 "drawing@" + std::to_string(reinterpret_cast<std::uintptr_t>(frame.drawing.get())),
                 0, nullptr, frame.drawing});
        }
        for (const auto& p : frame.children) {
            int occurrence =
                static_cast<int>(std::count_if(wanted.begin(), wanted.end(), [&](const Want& w) {
                    return w.name == p.name && w.symbol == p.symbol;
                }));
            wanted.push_back({p.name, p.symbol, occurrence, &p, nullptr});
        }
    }

    std::vector<Placed> next;
    std::vector<bool> kept(placed_.size(), false);
    for (const Want& w : wanted) {
        std::shared_ptr<DisplayObject> child;
        for (std::size_t i = 0; i < placed_.size(); ++i) {
            const Placed& old = placed_[i];
            if (!kept[i] && old.name == w.name && old.symbol == w.symbol &&
                old.occurrence == w.occurrence && old.child->parent() == this) {
                kept[i] = true;
                child = old.child;
                // A timeline change of placement moves the child; otherwise script changes stay.
                if (w.placement && !(w.placement->matrix == old.matrix)) {
                    child->setMatrix(w.placement->matrix);
                }
                break;
            }
        }
        Matrix m = w.placement ? w.placement->matrix : Matrix();
        if (!child) {
            if (w.drawing) {
                child = std::make_shared<Shape>(w.drawing);
            } else {
                child = w.placement->create ? w.placement->create() : nullptr;
                if (!child)
                    continue;
                if (!w.name.empty())
                    child->setName(w.name);
                child->setAlpha(w.placement->alpha);
                child->setVisible(w.placement->visible);
            }
            child->setMatrix(m);
        }
        next.push_back({w.name, w.symbol, w.occurrence, m, child});
    }

    // Removal and added events run listeners that may move this clip to another frame; the
    // newer frame's build then stands and this one stops.
    const int frame = currentFrame_;
    const std::vector<Placed> previous = std::exchange(placed_, next);
    for (std::size_t i = 0; i < previous.size() && currentFrame_ == frame; ++i) {
        if (!kept[i] && previous[i].child->parent() == this) {
            removeChild(previous[i].child.get());
        }
    }
    for (std::size_t i = 0; i < next.size() && currentFrame_ == frame; ++i) {
        const auto& child = next[i].child;
        int index = std::min(static_cast<int>(i), numChildren());
        if (child->parent() != this) {
            addChildAt(child, index);
        } else if (getChildIndex(child.get()) != std::min(index, numChildren() - 1)) {
            setChildIndex(child.get(), std::min(index, numChildren() - 1));
        }
    }
}

}  // namespace rt

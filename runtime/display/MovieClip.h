#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/display/Timeline.h"

namespace rt {

class ClipSchedule;

// A sprite with a timeline. Frames are numbered from 1. A new clip stands on frame 1 and plays.
// Its frames advance in the runtime that was current when it was made; a clip made while no
// runtime exists never advances on its own (its goto calls still work).
//
// Timing, per frame tick: every playing clip moves one frame on (wrapping from the last frame
// to frame 1), its timeline children are rebuilt, and then the frame scripts of the frames just
// entered run. The frame's drawing is one unnamed Shape that stays from frame to frame and shows
// the drawing of the frame it is on. A new clip first runs the script of frame 1 at the next script
// phase and only then starts moving. gotoAndPlay, gotoAndStop, nextFrame and prevFrame move at once
// and run the destination frame's script before they return; going to the current frame does
// nothing.
class MovieClip : public Sprite {
  public:
    MovieClip();
    explicit MovieClip(std::shared_ptr<const Timeline> timeline);
    ~MovieClip() override;

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const { return timeline_->totalFrames(); }
    // The label of the current frame or of the nearest labelled frame before it ("" if none).
    std::string currentLabel() const;
    // The label on the current frame itself ("" if none).
    std::string currentFrameLabel() const;
    bool isPlaying() const { return playing_; }

    void play();
    void stop();
    // A frame number beyond the timeline goes to its last frame, one below 1 to frame 1.
    void gotoAndPlay(int frame);
    void gotoAndStop(int frame);
    // Errors: an unknown label throws ArgumentError.
    void gotoAndPlay(const std::string& label);
    void gotoAndStop(const std::string& label);
    // Moves one frame on (or back) and stops; stays put at the end (or start).
    void nextFrame();
    void prevFrame();

    // The script run when the playhead enters frame index + 1; an empty function removes it.
    void addFrameScript(int index, std::function<void()> script);

    const Timeline& timeline() const { return *timeline_; }
    // Replaces the timeline and goes back to frame 1 (its script pending, as for a new clip).
    void setTimeline(std::shared_ptr<const Timeline> timeline);

    // The frame loop's steps in the current runtime: move every playing clip on, then run the
    // pending frame scripts. Nothing to do while no runtime exists.
    static void advanceAll();
    static void runPendingScripts();
    // How many clips of the current runtime the frame loop visits: those playing more than one
    // frame or with a frame script pending.
    static std::size_t busyClipCount();

  private:
    struct Placed {
        bool isDrawing;  // the frame's drawing (its Shape), not a placed child
        std::string name;
        std::string symbol;
        int occurrence;
        Matrix matrix;
        std::shared_ptr<DisplayObject> child;
    };

    int resolveLabel(const std::string& label) const;
    void goTo(int frame, bool play);
    void enterFrame(int frame);
    void buildFrame();
    void runScript();
    void advance();
    // Joins or leaves the frame loop's busy clips (ClipSchedule) after a change of state.
    void scheduleChanged();
    bool busy() const { return scriptPending_ || (playing_ && totalFrames() > 1); }
    // buildFrame for a frame without placed children, when only the drawing may change.
    bool buildDrawingOnly(const TimelineFrame* frame);
    // The authored frame (1-based), null past the authored ones.
    const TimelineFrame* frameAt(int frame) const;
    // Whether entering the frame only shows its drawing, made already, in the Shape already
    // shown: no child joins or leaves, so no event is sent and no game code runs.
    bool swapsDrawingOnly(const TimelineFrame* frame) const;

    std::shared_ptr<const Timeline> timeline_;
    int currentFrame_ = 1;
    bool playing_ = true;
    bool scriptPending_ = true;
    std::map<int, std::function<void()>> scripts_;
    std::vector<Placed> placed_;
    // The schedule of the runtime the clip was made in (null when made with none) and the clip's
    // place in it.
    std::shared_ptr<ClipSchedule> schedule_;
    std::uint64_t order_ = 0;
    bool scheduled_ = false;
};

}  // namespace rt

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/FrameLoop.h"

namespace {

using rt::MovieClip;

std::shared_ptr<rt::Timeline> frames(int n) {
    auto t = std::make_shared<rt::Timeline>();
    t->frames.resize(static_cast<std::size_t>(n));
    return t;
}

// A clip whose listed frames (1-based) stop the playhead, as the authoring tool generates them.
class StoppingClip : public MovieClip {
  public:
    StoppingClip(std::shared_ptr<const rt::Timeline> t, std::vector<int> stopFrames)
        : MovieClip(std::move(t)) {
        for (int f : stopFrames) {
            addFrameScript(f - 1, [this, f] {
                ++scriptRuns;
                lastScriptFrame = f;
                stop();
            });
        }
    }
    int scriptRuns = 0;
    int lastScriptFrame = 0;
};

class MovieClipTest : public ::testing::Test {
  protected:
    rt::Runtime runtime;
    rt::FrameLoop loop{runtime};
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            loop.tick();
    }
};

TEST_F(MovieClipTest, NewClipRunsFrameOneScriptBeforeMoving) {
    auto clip = std::make_shared<StoppingClip>(frames(5), std::vector<int>{1});
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(clip->scriptRuns, 0);  // scripts are registered after the base is built
    ticks(3);
    EXPECT_EQ(clip->scriptRuns, 1);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(MovieClipTest, GotoAndPlayRunsOnAndWrapsToTheStoppingFrame) {
    // The pedal animation: frame 1 stops, gotoAndPlay(2) runs to the end and wraps to frame 1.
    auto clip = std::make_shared<StoppingClip>(frames(4), std::vector<int>{1});
    ticks(1);
    clip->gotoAndPlay(2);
    EXPECT_EQ(clip->currentFrame(), 2);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        loop.tick();
        seen.push_back(clip->currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 1, 1}));
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->scriptRuns, 2);
}

TEST_F(MovieClipTest, PlayMovesOneFrameWhenEveryFrameStops) {
    // The trick pose cycle: every frame stops, play() shows the next pose at the next tick.
    auto clip = std::make_shared<StoppingClip>(frames(8), std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8});
    ticks(1);
    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) {
        clip->play();
        EXPECT_EQ(clip->currentFrame(), i % 8 + 1);  // play() itself does not move
        loop.tick();
        seen.push_back(clip->currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 1, 2}));
}

TEST_F(MovieClipTest, NextFramePrevFrameAndGotoMoveAtOnceAndStop) {
    auto t = frames(3);
    t->frames[1].labels = {"middle"};
    std::vector<int> scripts;
    auto clip = std::make_shared<MovieClip>(t);
    for (int i = 0; i < 3; ++i)
        clip->addFrameScript(i, [&scripts, i] { scripts.push_back(i + 1); });

    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(scripts, (std::vector<int>{2}));  // the destination script ran before returning
    clip->nextFrame();
    clip->nextFrame();  // stays on the last frame; its script does not run again
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(scripts, (std::vector<int>{2, 3}));
    EXPECT_EQ(clip->currentLabel(), "middle");
    EXPECT_EQ(clip->currentFrameLabel(), "");

    clip->prevFrame();
    clip->prevFrame();
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->gotoAndStop("middle");
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->gotoAndStop(99);  // beyond the end: the last frame
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->gotoAndStop(3);  // already there: nothing runs
    EXPECT_EQ(scripts, (std::vector<int>{2, 3, 2, 1, 2, 3}));

    try {
        clip->gotoAndPlay("nowhere");
        FAIL();
    } catch (const rt::ArgumentError& e) {
        EXPECT_EQ(e.errorID(), 2109);
        EXPECT_NE(std::string(e.what()).find("nowhere"), std::string::npos);
    }
    ticks(3);  // stopped clips stay
    EXPECT_EQ(clip->currentFrame(), 3);
}

TEST_F(MovieClipTest, TimelineChildrenPersistOrChangeWithTheirPlacement) {
    auto drawing = std::make_shared<rt::Graphics>();
    drawing->beginFill(0);
    drawing->drawRect(0, 0, 10, 10);
    int made = 0;
    auto place = [&made](std::string name, std::string symbol, double x) {
        rt::TimelinePlacement p;
        p.name = std::move(name);
        p.symbol = std::move(symbol);
        p.create = [&made] {
            ++made;
            return std::make_shared<MovieClip>();
        };
        p.matrix.tx = x;
        return p;
    };
    auto t = frames(4);
    t->frames[0].drawing = drawing;
    t->frames[0].children = {place("mc", "trickA", 0), place("hit", "box", 5)};
    t->frames[1].drawing = drawing;
    t->frames[1].children = {place("mc", "trickA", 0), place("hit", "box", 50)};
    t->frames[2].children = {place("mc", "trickB", 0)};
    // frame 4 is empty

    auto clip = std::make_shared<StoppingClip>(t, std::vector<int>{});
    ASSERT_EQ(clip->numChildren(), 3);  // built by the constructor: the drawing and two children
    EXPECT_NE(dynamic_cast<rt::Shape*>(clip->getChildAt(0).get()), nullptr);
    auto mc = clip->getChildByName("mc");
    auto hit = clip->getChildByName("hit");
    ASSERT_TRUE(mc && hit);
    hit->setY(33);  // moved by code

    clip->nextFrame();
    EXPECT_EQ(clip->getChildByName("mc"), mc);  // same instance on the next frame
    EXPECT_EQ(clip->getChildByName("hit"), hit);
    EXPECT_EQ(hit->x(), 50);  // the frame moved it
    EXPECT_EQ(made, 2);

    clip->nextFrame();
    EXPECT_NE(clip->getChildByName("mc"), mc);  // another symbol: a new instance
    EXPECT_EQ(clip->getChildByName("hit"), nullptr);
    EXPECT_EQ(mc->parent(), nullptr);
    EXPECT_EQ(clip->numChildren(), 1);

    clip->nextFrame();
    EXPECT_EQ(clip->numChildren(), 0);
    clip->gotoAndStop(1);
    EXPECT_EQ(clip->numChildren(), 3);
    EXPECT_EQ(made, 5);
}

TEST_F(MovieClipTest, ChildEnteredWithItsFramePlaysFromItsFirstFrame) {
    // A parent whose frames each hold a different animation: the one entered starts at frame 1
    // and plays up to its stop frame.
    auto t = frames(2);
    for (int f = 0; f < 2; ++f) {
        rt::TimelinePlacement p;
        p.name = "mc";
        p.symbol = "anim" + std::to_string(f);
        p.create = [] { return std::make_shared<StoppingClip>(frames(5), std::vector<int>{4}); };
        t->frames[static_cast<std::size_t>(f)].children = {p};
    }
    auto parent = std::make_shared<StoppingClip>(t, std::vector<int>{1, 2});
    ticks(1);
    parent->play();
    ticks(1);
    EXPECT_EQ(parent->currentFrame(), 2);
    auto anim = std::dynamic_pointer_cast<MovieClip>(parent->getChildByName("mc"));
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->currentFrame(), 1);
    ticks(10);
    EXPECT_EQ(anim->currentFrame(), 4);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(MovieClipTest, OffListClipsPlayAndDeadClipsAreForgotten) {
    // The first clip's script frees the second one in the middle of the script pass.
    auto first = std::make_shared<MovieClip>(frames(3));
    auto second = std::make_shared<MovieClip>(frames(3));
    first->addFrameScript(0, [&second] { second.reset(); });
    ticks(1);
    EXPECT_EQ(second, nullptr);
    ticks(1);
    EXPECT_EQ(first->currentFrame(), 2);  // never on the display list, yet it plays
}

// The frame's drawing is one Shape from frame to frame: it shows each frame's drawing (and its
// box) without leaving and joining the clip, and goes only on a frame without a drawing.
TEST_F(MovieClipTest, FrameShapeStaysAndShowsEachFramesDrawing) {
    auto rect = [](double w, double h) {
        auto g = std::make_shared<rt::Graphics>();
        g->beginFill(0);
        g->drawRect(0, 0, w, h);
        return g;
    };
    auto t = frames(3);
    t->frames[0].drawing = rect(10, 10);
    t->frames[1].drawing = rect(30, 20);  // frame 3 has no drawing
    auto stage = std::make_shared<rt::Stage>();
    auto clip = stage->addChild(std::make_shared<StoppingClip>(t, std::vector<int>{}));
    auto shape = std::dynamic_pointer_cast<rt::Shape>(clip->getChildAt(0));
    ASSERT_TRUE(shape);
    std::vector<std::string> events;
    for (const char* type : {rt::Event::ADDED, rt::Event::REMOVED, rt::Event::ADDED_TO_STAGE,
                             rt::Event::REMOVED_FROM_STAGE}) {
        clip->addEventListener(
            type, [&events](rt::Event& e) { events.push_back(e.type()); }, true);
    }
    EXPECT_EQ(clip->width(), 10);

    clip->nextFrame();
    ASSERT_EQ(clip->numChildren(), 1);
    EXPECT_EQ(clip->getChildAt(0), shape);
    EXPECT_EQ(shape->sharedGraphics(), t->frames[1].drawing.get());
    EXPECT_EQ(clip->width(), 30);
    EXPECT_TRUE(events.empty());

    clip->nextFrame();
    EXPECT_EQ(clip->numChildren(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"removed", "removedFromStage"}));

    clip->gotoAndStop(1);
    ASSERT_EQ(clip->numChildren(), 1);
    EXPECT_EQ(clip->width(), 10);
    EXPECT_EQ(events,
              (std::vector<std::string>{"removed", "removedFromStage", "added", "addedToStage"}));
}

// Only clips with timeline work (playing more than one frame, or a script pending) are visited
// each frame, still in the order they were made however often they stop and play again.
TEST_F(MovieClipTest, IdleClipsAreNotVisitedAndBusyOnesKeepTheirOrder) {
    std::vector<std::string> log;
    auto logging = [&log](const std::string& name) {
        auto clip = std::make_shared<MovieClip>(frames(3));
        for (int f = 0; f < 3; ++f)
            clip->addFrameScript(f, [&log, name] { log.push_back(name); });
        return clip;
    };
    auto first = logging("first");
    auto second = logging("second");
    auto single = std::make_shared<MovieClip>(frames(1));
    auto stopped = std::make_shared<MovieClip>(frames(3));
    stopped->stop();
    EXPECT_EQ(MovieClip::busyClipCount(), 4);  // every new clip has its frame 1 script pending
    ticks(1);
    EXPECT_EQ(MovieClip::busyClipCount(), 2);

    first->stop();
    log.clear();
    ticks(1);
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    first->play();
    stopped->gotoAndPlay(2);
    ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first", "second"}));
    EXPECT_EQ(stopped->currentFrame(), 3);
    EXPECT_EQ(MovieClip::busyClipCount(), 3);
    first.reset();
    EXPECT_EQ(MovieClip::busyClipCount(), 2);
}

// A clip whose frame 1 cannot be built is never made, and the frame loop must not visit it.
TEST_F(MovieClipTest, ClipWhoseFirstFrameFailsIsNotVisited) {
    auto t = frames(2);
    rt::TimelinePlacement broken;
    broken.symbol = "broken";
    broken.create = []() -> std::shared_ptr<rt::DisplayObject> {
        throw std::runtime_error("no such art");
    };
    t->frames[0].children = {broken};
    EXPECT_THROW(std::make_shared<MovieClip>(t), std::runtime_error);
    EXPECT_EQ(MovieClip::busyClipCount(), 0);
    ticks(2);
}

}  // namespace

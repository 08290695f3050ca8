#include "runtime/core/OutsideWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/MainThreadQueue.h"

namespace {

using namespace std::chrono_literals;
using RealClock = rt::OutsideWork::RealClock;

// A main-thread queue, a runtime clock and a real clock the test sets, as a headless runtime has
// them; the give-up lines are kept.
class OutsideWorkTest : public testing::Test {
  protected:
    OutsideWorkTest() {
        work_.markSettled();
        work_.setReport([this](const std::string& line) {
            reports_.push_back(line);
            ++reported_;
        });
    }

    std::vector<std::string> delivered() {
        queue_.drain();
        return log_;
    }
    rt::OutsideWork::Id wait(const std::string& what, double timeoutMs) {
        return work_.beginWait(what, timeoutMs,
                               [this, what] { log_.push_back(what + " timed out"); });
    }
    // The reader looks at a peer that stays silent for `silence` of real time.
    void silent(rt::OutsideWork::Id id, std::chrono::milliseconds silence) {
        work_.looked(id);
        realMs_ += silence.count();
        work_.looked(id);
    }

    double clockMs_ = 0;
    std::atomic<long long> realMs_{0};
    rt::MainThreadQueue queue_;
    rt::OutsideWork work_{
        queue_, [this] { return clockMs_; },
        [this] { return RealClock::time_point(std::chrono::milliseconds(realMs_)); }};
    std::vector<std::string> log_;
    std::vector<std::string> reports_;  // written under the work's lock, read after settle()
    std::atomic<int> reported_{0};
};

// Outcomes and held work reach the main thread in the order the work was begun, whatever order
// the threads end in: work begun by other work comes right after the work that began it.
TEST_F(OutsideWorkTest, WhatWorkHandsOverIsReleasedInTheOrderItWasBegun) {
    const auto first = work_.beginComputing();
    const auto second = wait("GET http://second/", 1000);
    const auto third = work_.beginComputing();
    auto note = [this](std::string text) { return [this, text] { log_.push_back(text); }; };
    // What a platform thread posts for the main thread, held with its work.
    auto posts = [this, note](std::string text) {
        return [this, task = note(std::move(text))] { queue_.post(task); };
    };
    std::vector<std::thread> threads;
    // Each thread goes only once the one before it has ended: the last begun ends first.
    threads.emplace_back([&] {
        EXPECT_TRUE(work_.hold(third, posts("third holds")));
        work_.finish(third, note("third ends"));
    });
    threads.back().join();
    threads.emplace_back([&] {
        work_.heard(second);
        work_.finish(second, note("second ends"));
    });
    threads.back().join();
    threads.emplace_back([&] {
        const auto child = work_.beginComputing(first);
        EXPECT_TRUE(work_.hold(child, posts("child of first holds")));
        work_.finish(child, note("child of first ends"));
        EXPECT_TRUE(work_.hold(first, posts("first holds")));
        work_.finish(first, note("first ends"));
    });
    threads.back().join();
    EXPECT_TRUE(delivered().empty()) << "released before the settling point";
    work_.settle(1, 33, 60s);
    EXPECT_EQ(delivered(), (std::vector<std::string>{"first holds", "first ends",
                                                     "child of first holds", "child of first ends",
                                                     "second ends", "third holds", "third ends"}));
    EXPECT_EQ(work_.running(), 0u);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(OutsideWorkTest, ARunThatDoesNotSettleHandsOverAtOnce) {
    rt::MainThreadQueue queue;
    rt::OutsideWork window{queue, [] { return 0.0; }};
    const auto id = window.beginComputing();
    EXPECT_FALSE(window.hold(id, [] {}));
    bool ended = false;
    EXPECT_TRUE(window.finish(id, [&] { ended = true; }));
    queue.drain();
    EXPECT_TRUE(ended);
}

// Real time counts only while a reader looks at its peer: from its first look (the request on
// its way), and a late look (the reader or the whole process stalled) counts as two look
// intervals. A peer silent for the patience is given up, and so is one whose reply is not whole
// after twice the patience; a peer that keeps sending within that time is waited for, and so is
// work that computes. The give-up says which request, before which frame, and why.
TEST_F(OutsideWorkTest, OnlyAPeerThatRunsOutOfPatienceIsGivenUp) {
    struct Step {
        long long afterMs;  // real time since the step before
        bool heard;         // the peer sent something
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;  // each ends with a look
        const char* gaveUp;       // the report, or null when the reply comes
    };
    const std::vector<Step> fourHundredMsOfLooks(8, Step{50, false});
    const Case cases[] = {
        {"silent", fourHundredMsOfLooks,
         "outside work: gave up GET http://silent/ before frame 7: the peer sent nothing for "
         "0.2 s (the run's patience)"},
        {"drips", std::vector<Step>(12, Step{50, true}),
         "outside work: gave up GET http://drips/ before frame 7: the reply was not whole after "
         "0.4 s (twice the run's patience)"},
        {"stalled", {{0, false}, {50, false}, {15000, false}, {0, true}, {50, false}}, nullptr},
        {"answers", {{0, false}, {150, false}, {0, true}, {150, false}, {40, true}}, nullptr},
        {"not sent yet", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        reported_ = 0;
        log_.clear();
        const std::string what = std::string("GET http://") + c.name + "/";
        const auto id = wait(what, 1000);
        const auto computing = work_.beginComputing();
        std::thread reader([&] {
            for (const Step& step : c.steps) {
                realMs_ += step.afterMs;
                if (step.heard)
                    work_.heard(id);
                work_.looked(id);
            }
            // A reader goes on until its peer is given up; computing work is waited for beyond
            // any patience.
            while (c.gaveUp && reported_ == 0)
                std::this_thread::yield();
            realMs_ += 60000;
            work_.finish(computing, [this] { log_.push_back("computed"); });
            work_.finish(id, [this] { log_.push_back("answered"); });
        });
        work_.settle(7, 233, 200ms);
        reader.join();
        if (c.gaveUp) {
            EXPECT_EQ(delivered(), std::vector<std::string>{"computed"});
            EXPECT_EQ(reports_, std::vector<std::string>{c.gaveUp});
        } else {
            EXPECT_EQ(delivered(), (std::vector<std::string>{"answered", "computed"}));
            EXPECT_TRUE(reports_.empty()) << reports_[0];
        }
        work_.settle(100, 5000, 1h);  // the given-up wait's time-out
        queue_.drain();
    }
}

TEST_F(OutsideWorkTest, WorkGivenUpTimesOutAtItsDeadlineOnTheClockAndItsLateOutcomeIsDropped) {
    clockMs_ = 100;
    const auto late = wait("late", 1000);
    const auto early = wait("early", 500);
    silent(late, 50ms);
    silent(early, 50ms);

    work_.settle(4, 133, 1ms);  // nothing answers: both are given up
    EXPECT_EQ(work_.running(), 0u);
    EXPECT_EQ(reports_.size(), 2u);
    EXPECT_TRUE(delivered().empty());
    work_.settle(18, 599, 1h);  // given-up work holds no tick back
    EXPECT_TRUE(delivered().empty());
    work_.settle(19, 600, 1h);
    EXPECT_EQ(delivered(), std::vector<std::string>{"early timed out"});

    EXPECT_FALSE(work_.finish(late, [this] { log_.push_back("late done"); }));
    EXPECT_FALSE(work_.finish(early, [this] { log_.push_back("early done"); }));
    work_.settle(34, 1100, 1h);
    EXPECT_EQ(delivered(), (std::vector<std::string>{"early timed out", "late timed out"}));
    work_.settle(150, 5000, 1h);
    EXPECT_EQ(delivered().size(), 2u);
}

TEST_F(OutsideWorkTest, DroppedWorkIsNotWaitedForAndPostsNothing) {
    const auto givenUp = wait("given up", 1000);
    silent(givenUp, 50ms);
    work_.settle(1, 33, 1ms);
    const auto cancelled = wait("cancelled", 1000);
    work_.drop(cancelled);
    work_.settle(2, 66, 1h);  // would wait for ever for work that was not dropped
    EXPECT_FALSE(work_.finish(cancelled, [this] { log_.push_back("done"); }));

    const auto computing = work_.beginComputing();
    work_.drop(computing);
    work_.settle(3, 99, 1h);

    work_.drop(givenUp);
    work_.settle(150, 5000, 1h);
    EXPECT_TRUE(delivered().empty());
}

}  // namespace

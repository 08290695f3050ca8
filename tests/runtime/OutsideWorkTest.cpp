#include "runtime/core/OutsideWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/MainThreadQueue.h"

namespace {

using namespace std::chrono_literals;

// A main-thread queue and a clock the test sets, as a headless runtime has them; the give-up
// lines are kept.
class OutsideWorkTest : public testing::Test {
  protected:
    OutsideWorkTest() {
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

    double clockMs_ = 0;
    rt::MainThreadQueue queue_;
    rt::OutsideWork work_{queue_, [this] { return clockMs_; }};
    std::vector<std::string> log_;
    std::vector<std::string> reports_;  // written under the work's lock, read after settle()
    std::atomic<int> reported_{0};
};

TEST_F(OutsideWorkTest, SettleWaitsForWorkFinishingOnAnotherThread) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        const auto id = wait("GET " + std::to_string(i), 1000);
        threads.emplace_back([this, id, i] {
            // Late enough that a tick not waiting for it would run without its outcome.
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * i + 20));
            work_.finish(id, [this, i] { log_.push_back("done " + std::to_string(i)); });
        });
    }
    work_.settle(1, 33, 60s);
    std::vector<std::string> outcomes = delivered();
    std::sort(outcomes.begin(), outcomes.end());  // the threads may finish in any order
    EXPECT_EQ(outcomes, (std::vector<std::string>{"done 0", "done 1", "done 2"}));
    EXPECT_EQ(work_.running(), 0u);
    EXPECT_TRUE(reports_.empty());
    for (auto& t : threads)
        t.join();
}

// Only a peer that sends nothing for the whole patience is given up: one that keeps sending is
// waited for however long it takes, and so is work that computes. The give-up says which
// request, before which frame, and the patience.
TEST_F(OutsideWorkTest, OnlyAPeerSilentForThePatienceIsGivenUp) {
    const auto talking = wait("GET http://talking/", 1000);
    wait("GET http://silent/", 1000);
    const auto computing = work_.beginComputing();
    std::thread peer([this, talking, computing] {
        // Until the silent one is given up: the patience has passed by then for the work that
        // computes, and for the talking peer if it were counted from its start.
        while (reported_ == 0) {
            work_.heard(talking);
            std::this_thread::sleep_for(1ms);
        }
        work_.finish(computing, [this] { log_.push_back("computed"); });
        work_.finish(talking, [this] { log_.push_back("talked"); });
    });
    work_.settle(7, 233, 200ms);
    peer.join();
    EXPECT_EQ(delivered(), (std::vector<std::string>{"computed", "talked"}));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0],
              "outside work: gave up GET http://silent/ before frame 7: the peer sent nothing "
              "for 0.2 s (the run's patience)");
}

TEST_F(OutsideWorkTest, WorkGivenUpTimesOutAtItsDeadlineOnTheClockAndItsLateOutcomeIsDropped) {
    clockMs_ = 100;
    const auto late = wait("late", 1000);
    const auto early = wait("early", 500);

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
    work_.settle(1, 33, 1ms);
    const auto cancelled = wait("cancelled", 1000);
    work_.drop(cancelled);
    work_.settle(2, 66, 1h);  // would wait an hour for work that was not dropped
    EXPECT_FALSE(work_.finish(cancelled, [this] { log_.push_back("done"); }));

    const auto computing = work_.beginComputing();
    work_.drop(computing);
    work_.settle(3, 99, 1h);

    work_.drop(givenUp);
    work_.settle(150, 5000, 1h);
    EXPECT_TRUE(delivered().empty());
}

}  // namespace

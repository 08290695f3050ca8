#include "runtime/core/OutsideWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/MainThreadQueue.h"

namespace {

using namespace std::chrono_literals;

// A main-thread queue and a clock the test sets, as a headless runtime has them.
class OutsideWorkTest : public testing::Test {
  protected:
    std::vector<std::string> delivered() {
        queue_.drain();
        return log_;
    }

    double clockMs_ = 0;
    rt::MainThreadQueue queue_;
    rt::OutsideWork work_{queue_, [this] { return clockMs_; }};
    std::vector<std::string> log_;
};

TEST_F(OutsideWorkTest, SettleWaitsForWorkFinishingOnAnotherThread) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        const auto id = work_.begin(1000, [this] { log_.push_back("timed out"); });
        threads.emplace_back([this, id, i] {
            // Late enough that a tick not waiting for it would run without its outcome.
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * i + 20));
            work_.finish(id, [this, i] { log_.push_back("done " + std::to_string(i)); });
        });
    }
    work_.settle(33, 60s);
    std::vector<std::string> outcomes = delivered();
    std::sort(outcomes.begin(), outcomes.end());  // the threads may finish in any order
    EXPECT_EQ(outcomes, (std::vector<std::string>{"done 0", "done 1", "done 2"}));
    EXPECT_EQ(work_.running(), 0u);
    for (auto& t : threads)
        t.join();
}

TEST_F(OutsideWorkTest, WorkGivenUpTimesOutAtItsDeadlineOnTheClockAndItsLateOutcomeIsDropped) {
    clockMs_ = 100;
    const auto late = work_.begin(1000, [this] { log_.push_back("late timed out"); });
    const auto early = work_.begin(500, [this] { log_.push_back("early timed out"); });

    work_.settle(133, 1ms);  // nothing answers: both are given up
    EXPECT_EQ(work_.running(), 0u);
    EXPECT_TRUE(delivered().empty());
    work_.settle(599, 1h);  // given-up work holds no tick back
    EXPECT_TRUE(delivered().empty());
    work_.settle(600, 1h);
    EXPECT_EQ(delivered(), std::vector<std::string>{"early timed out"});

    EXPECT_FALSE(work_.finish(late, [this] { log_.push_back("late done"); }));
    EXPECT_FALSE(work_.finish(early, [this] { log_.push_back("early done"); }));
    work_.settle(1100, 1h);
    EXPECT_EQ(delivered(), (std::vector<std::string>{"early timed out", "late timed out"}));
    work_.settle(5000, 1h);
    EXPECT_EQ(delivered().size(), 2u);
}

TEST_F(OutsideWorkTest, DroppedWorkIsNotWaitedForAndPostsNothing) {
    const auto givenUp = work_.begin(1000, [this] { log_.push_back("timed out"); });
    work_.settle(33, 1ms);
    const auto cancelled = work_.begin(1000, [this] { log_.push_back("timed out"); });
    work_.drop(cancelled);
    work_.settle(66, 1h);  // would wait an hour for work that was not dropped
    EXPECT_FALSE(work_.finish(cancelled, [this] { log_.push_back("done"); }));

    work_.drop(givenUp);
    work_.settle(5000, 1h);
    EXPECT_TRUE(delivered().empty());
}

TEST_F(OutsideWorkTest, WorkWithoutATimeOutHoldsTheTickUntilItEndsAndNeverTimesOut) {
    // Registered on the thread that does the work, as a woken platform thread does.
    std::thread worker([this] {
        const auto id = work_.beginUnbounded();
        std::this_thread::sleep_for(10ms);
        work_.finish(id, [this] { log_.push_back("done"); });
    });
    while (work_.running() == 0 && log_.empty() && queue_.empty())
        std::this_thread::yield();
    work_.settle(33, 1h);
    EXPECT_EQ(delivered(), std::vector<std::string>{"done"});
    worker.join();

    const auto stuck = work_.beginUnbounded();
    work_.settle(66, 1ms);  // given up
    work_.settle(1e15, 1h);
    EXPECT_FALSE(work_.finish(stuck, [this] { log_.push_back("late"); }));
    work_.settle(2e15, 1h);
    EXPECT_EQ(delivered(), std::vector<std::string>{"done"});
}

}  // namespace

/*
 * Tests that tasks posted from any thread run only when drain() is called, and in the order they
 * were posted. They also check that a task posted while a drain is running waits for the next
 * drain. Finally, they check that an exception thrown by one task is written to stderr while the
 * remaining tasks still run.
 */
#include "runtime/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(MainThreadQueue, RunsTasksFromWorkersInPostingOrder) {
    rt::MainThreadQueue queue;
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            queue.post([&seen, i] { seen.push_back(i); });
    });
    // Joining first means all 100 posts have finished, so an empty vector shows that posting alone
    // runs nothing.
    worker.join();
    EXPECT_TRUE(seen.empty());  // nothing runs until the main thread drains
    queue.drain();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], i);
}

TEST(MainThreadQueue, TaskPostedWhileDrainingWaitsForNextDrain) {
    rt::MainThreadQueue queue;
    int runs = 0;
    queue.post([&] {
        ++runs;
        queue.post([&] { ++runs; });
    });
    queue.drain();
    EXPECT_EQ(runs, 1);
    queue.drain();
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueue, ThrowingTaskIsReportedAndTheRestStillRun) {
    rt::MainThreadQueue queue;
    std::vector<int> seen;
    queue.post([&] { seen.push_back(1); });
    queue.post([] { throw std::runtime_error("boom"); });
    queue.post([&] { seen.push_back(3); });
    // Capture must begin before drain() so that the error line drain() writes lands in the
    // captured text.
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(queue.drain());
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    EXPECT_EQ(reported, "uncaught error in a queued task: std::runtime_error: boom\n");
    EXPECT_TRUE(queue.empty());
}

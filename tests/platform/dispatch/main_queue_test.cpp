/*
 * Checks that ManualMainQueue holds posted work until runPending is called, then runs it in post
 * order on the thread that pumps. Work posted by a running item waits for the next pump, and
 * runPending returns how many items it ran.
 */
#include "platform/dispatch/main_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tavrilo::platform {
namespace {

TEST(ManualMainQueue, RunsPostedWorkOnlyWhenPumpedInOrderOnThePumpingThread) {
    ManualMainQueue queue;
    // Posting goes through the MainQueue base reference, so the base interface is what gets
    // tested.
    MainQueue& main = queue;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;

    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            main.post([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    });
    // The join makes all three posts finish before the checks, and nothing has run yet because no
    // pump has happened.
    poster.join();

    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.pendingCount(), 3u);
    EXPECT_EQ(queue.runPending(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    for (const auto& id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // A second pump finds the queue empty and reports zero.
    EXPECT_EQ(queue.runPending(), 0u);
}

TEST(ManualMainQueue, WorkPostedWhileRunningWaitsForTheNextPump) {
    ManualMainQueue queue;
    int runs = 0;
    queue.post([&] {
        ++runs;
        // This nested post lands during the pump, so the first runPending runs only the outer item
        // and returns 1.
        queue.post([&] { ++runs; });
    });

    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.pendingCount(), 1u);
    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_EQ(runs, 2);
}

} // namespace
} // namespace tavrilo::platform

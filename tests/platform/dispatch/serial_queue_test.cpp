/*
 * Exercises SerialQueue: many submitting threads keep their own order on one worker thread, and
 * sync returns only after all earlier work has run. Sync from the queue's own thread runs inline,
 * and sync rethrows exceptions to the caller. The destructor drains queued work, including when
 * the last owner is released on the queue itself. Delayed work runs by due time and never early,
 * and delayed work that is not yet due when the queue ends is dropped with its captures.
 */
#include "platform/dispatch/serial_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tavrilo::platform {
namespace {

TEST(SerialQueue, KeepsEachSubmittersOrderAndRunsEverything) {
    constexpr int submitters = 4;
    constexpr int perSubmitter = 2000;
    SerialQueue queue("order");
    std::vector<std::pair<int, int>> ran; // touched only on the queue's thread
    std::vector<std::thread::id> threads;

    std::vector<std::thread> workers;
    for (int s = 0; s < submitters; ++s) {
        workers.emplace_back([&, s] {
            for (int i = 0; i < perSubmitter; ++i) {
                queue.async([&, s, i] {
                    ran.emplace_back(s, i);
                    threads.push_back(std::this_thread::get_id());
                });
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    // An empty sync works as a barrier, because it returns only after every earlier async item has
    // run, so `ran` is complete and can be read here.
    queue.sync([] {});

    ASSERT_EQ(ran.size(), std::size_t{submitters * perSubmitter});
    std::vector<int> next(submitters, 0);
    for (const auto& [submitter, item] : ran) {
        // Items from different submitters may interleave, but each submitter's indexes must appear
        // as 0, 1, 2, … in turn.
        ASSERT_EQ(item, next[submitter]) << "submitter " << submitter;
        ++next[submitter];
    }
    for (const auto& id : threads)
        EXPECT_EQ(id, threads.front());
    // The worker thread must differ from the test thread.
    EXPECT_NE(threads.front(), std::this_thread::get_id());
}

TEST(SerialQueue, SyncReturnsAfterItsWorkAndAllEarlierWorkRan) {
    SerialQueue queue("sync");
    std::binary_semaphore gate{0};
    int counter = 0; // plain: the queue's order and sync's hand-over must make it safe
    // The first item blocks the queue until the opener thread releases the gate, so the 100
    // increments and the sync below queue up behind it.
    queue.async([&] { gate.acquire(); });
    for (int i = 0; i < 100; ++i)
        queue.async([&] { ++counter; });
    std::thread opener([&] {
        // The delay makes sync genuinely wait on earlier work, rather than find it already done.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.release();
    });

    int seen = -1;
    queue.sync([&] {
        seen = counter;
        EXPECT_TRUE(queue.isCurrent());
    });
    opener.join();

    // Sync ran after all 100 increments, so its work saw the counter at 100.
    EXPECT_EQ(seen, 100);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, SyncFromItsOwnThreadRunsInline) {
    SerialQueue queue("reentrant");
    std::vector<int> steps;
    queue.sync([&] {
        steps.push_back(1);
        // A nested sync on the queue's own thread runs at once; waiting for its turn would wait on
        // itself.
        queue.sync([&] { steps.push_back(2); });
        steps.push_back(3);
    });
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
}

TEST(SerialQueue, SyncPassesAnExceptionBackAndTheQueueGoesOn) {
    SerialQueue queue("throws");
    // The exception thrown on the queue thread is rethrown in the caller of sync, and the
    // following sync shows the worker survived it.
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("boom"); }), std::runtime_error);
    bool ran = false;
    queue.sync([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(SerialQueue, LabelIsKept) { EXPECT_EQ(SerialQueue("capture").label(), "capture"); }

TEST(SerialQueue, DestructorRunsQueuedWorkThenJoins) {
    std::atomic<int> counter{0};
    std::atomic<bool> lateRan{false};
    std::binary_semaphore gate{0};
    {
        SerialQueue queue("drain");
        queue.async([&] { gate.acquire(); });
        for (int i = 0; i < 50; ++i)
            queue.async([&] { counter.fetch_add(1); });
        // Work added while draining runs too.
        queue.async([&] { queue.async([&] { lateRan = true; }); });
        // The gate opens before the scope ends, so the destructor must run all 50 increments and
        // the item posted during the drain.
        gate.release();
    }
    EXPECT_EQ(counter.load(), 50);
    EXPECT_TRUE(lateRan.load());
}

TEST(SerialQueue, LastOwnerReleasedOnTheQueueItselfFinishesTheRest) {
    auto queue = std::make_shared<SerialQueue>("self-owned");
    std::binary_semaphore gate{0};
    std::binary_semaphore finished{0};
    std::atomic<bool> destroyedOnQueue{false};
    queue->async([&] { gate.acquire(); });
    queue->async([&, owner = queue]() mutable {
        const bool current = owner->isCurrent();
        // The destructor starts on the queue's own thread here, so it cannot join that thread and
        // must still let the remaining item run.
        owner.reset(); // the last reference: the destructor runs here, on the queue's own thread
        destroyedOnQueue = current;
    });
    queue->async([&] { finished.release(); });
    // Dropping the test's reference leaves the copy captured in the second item as the last owner.
    queue.reset();
    gate.release();

    // A bounded wait turns a hang into a failure instead of a stuck test.
    EXPECT_TRUE(finished.try_acquire_for(std::chrono::seconds(10)));
    EXPECT_TRUE(destroyedOnQueue.load());
}

// asyncAfter takes its delay in seconds as a double.
TEST(SerialQueue, DelayedWorkRunsOnTheQueueByDueTimeAndNeverEarly) {
    using Clock = std::chrono::steady_clock;
    SerialQueue queue("delayed");
    std::mutex lock;
    std::vector<std::pair<int, Clock::duration>> ran;
    std::counting_semaphore<2> done{0};
    const Clock::time_point start = Clock::now();
    const auto record = [&](int which) {
        return [&, which] {
            EXPECT_TRUE(queue.isCurrent());
            std::lock_guard guard(lock);
            ran.emplace_back(which, Clock::now() - start);
            done.release();
        };
    };
    queue.asyncAfter(1.0, record(1)); // submitted first, due last
    queue.asyncAfter(0.1, record(2));
    bool plainRan = false;
    queue.sync([&] { plainRan = true; }); // the delayed items do not hold up other work
    EXPECT_TRUE(plainRan);

    // One acquire for each of the two delayed items.
    ASSERT_TRUE(done.try_acquire_for(std::chrono::seconds(30)));
    ASSERT_TRUE(done.try_acquire_for(std::chrono::seconds(30)));
    std::lock_guard guard(lock);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].first, 2);
    EXPECT_EQ(ran[1].first, 1);
    // Each item's elapsed time must be at least its delay: 100 ms for item 2 and 1 s for item 1.
    EXPECT_GE(ran[0].second, std::chrono::milliseconds(100));
    EXPECT_GE(ran[1].second, std::chrono::seconds(1));
}

TEST(SerialQueue, DelayedWorkNotDueWhenTheQueueEndsIsDroppedWithItsCaptures) {
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    std::atomic<bool> delayedRan{false};
    std::atomic<bool> queuedRan{false};
    {
        SerialQueue queue("dropped");
        // An hour's delay is never due within this scope, and the lambda holds its own copy of
        // token.
        queue.asyncAfter(3600.0, [&, token] { delayedRan = true; });
        queue.async([&] { queuedRan = true; });
        // After this, only the captured copy keeps the int alive, so an expired watch proves that
        // the dropped closure was destroyed.
        token.reset();
    }
    EXPECT_TRUE(queuedRan.load());
    EXPECT_FALSE(delayedRan.load());
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace tavrilo::platform

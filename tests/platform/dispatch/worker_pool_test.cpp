/*
 * Measures WorkerPool.parallelFor against a process-wide allocation counter kept by a replaced
 * global operator new. It shows that every index in [0, count) is visited exactly once across
 * thread and item counts, that calls from several threads and nested calls from inside workers all
 * complete, and that no allocation happens once warmed up. It also shows that async work is
 * finished by the destructor and that the default thread count follows the processors the process
 * may run on.
 */
#include "platform/dispatch/worker_pool.h"

#include "tests/support/processor_affinity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

// Counts every allocation in this program, so a test can show that parallelFor allocates nothing.
// The replacement pair is malloc and free on both sides; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Relaxed ordering is enough for this counter, since the test reads it only before and after a
// parallelFor call, on the same thread.
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like failure, so zero-size requests ask for one
    // byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
// The sized delete must free too, or sized deallocations would bypass the malloc pairing.
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace tavrilo::platform {
namespace {

struct ForCase {
    unsigned threads;
    std::size_t count;
};

void PrintTo(const ForCase& c, std::ostream* out) {
    *out << c.threads << " threads, " << c.count << " items";
}

class ParallelFor : public ::testing::TestWithParam<ForCase> {};

TEST_P(ParallelFor, CoversEveryIndexExactlyOnce) {
    WorkerPool pool(GetParam().threads);
    const std::size_t count = GetParam().count;
    // The extra slot past count catches writes to index count.
    std::unique_ptr<std::atomic<int>[]> hits(new std::atomic<int>[count + 1]);
    for (std::size_t i = 0; i <= count; ++i)
        hits[i] = 0;

    pool.parallelFor(count, [&](std::size_t i) { hits[i].fetch_add(1, std::memory_order_relaxed); });

    std::size_t wrong = 0;
    for (std::size_t i = 0; i < count; ++i)
        wrong += hits[i].load() != 1;
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(hits[count].load(), 0); // nothing past the end
}

// The cases cover zero items, one item, fewer items than threads (3 for 2, 8 for 1), and counts
// that do not divide evenly among the threads, such as 100003 over 3.
INSTANTIATE_TEST_SUITE_P(Cases, ParallelFor,
                         ::testing::Values(ForCase{1, 0}, ForCase{1, 1}, ForCase{1, 1000}, ForCase{3, 2},
                                           ForCase{3, 7}, ForCase{3, 100003}, ForCase{8, 8160},
                                           ForCase{8, 1}));

TEST(WorkerPool, ParallelForFromManyThreadsAndNestedInsideWorkers) {
    WorkerPool pool(4);
    constexpr std::size_t outer = 16;
    constexpr std::size_t inner = 500;
    // Each of 3 callers × 16 outer × 500 inner gets its own slot at (c*16+o)*500+i, so 24000 slots
    // in total, each hit exactly once.
    std::vector<std::atomic<int>> hits(3 * outer * inner);

    std::vector<std::thread> callers;
    for (std::size_t c = 0; c < 3; ++c) {
        callers.emplace_back([&, c] {
            pool.parallelFor(outer, [&](std::size_t o) {
                pool.parallelFor(inner,
                                 [&](std::size_t i) { hits[(c * outer + o) * inner + i].fetch_add(1); });
            });
        });
    }
    for (auto& caller : callers)
        caller.join();

    std::size_t wrong = 0;
    for (const auto& hit : hits)
        wrong += hit.load() != 1;
    EXPECT_EQ(wrong, 0u);
}

TEST(WorkerPool, ParallelForAllocatesNothing) {
    WorkerPool pool(4);
    std::atomic<long> sum{0};
    // Warming up first keeps one-time allocations out of the measured call.
    pool.parallelFor(1000, [&](std::size_t i) { sum += static_cast<long>(i); }); // warm up

    const long before = allocations.load();
    pool.parallelFor(100000,
                     [&](std::size_t i) { sum.fetch_add(static_cast<long>(i), std::memory_order_relaxed); });
    const long after = allocations.load();

    EXPECT_EQ(after - before, 0);
    // 0+…+999 = 999·1000/2 = 499500 from the warm-up, plus 0+…+99999 = 99999·100000/2 = 4999950000
    // from the measured call.
    EXPECT_EQ(sum.load(), 499500L + 4999950000L);
}

TEST(WorkerPool, AsyncWorkRunsAndTheDestructorFinishesIt) {
    std::atomic<int> counter{0};
    {
        WorkerPool pool(3);
        for (int i = 0; i < 1000; ++i)
            pool.async([&] { counter.fetch_add(1); });
    }
    EXPECT_EQ(counter.load(), 1000);
}

TEST(WorkerPool, DefaultSizeIsTheProcessorsTheProcessMayRunOn) {
    const std::size_t all = test::allowedProcessors().size();
    ASSERT_GT(all, 0u);
    // As started, one processor (a taskset of one core) and two of them (a small laptop).
    for (std::size_t count : {all, std::size_t(1), std::size_t(2)}) {
        // Sizes larger than the allowed set cannot be tested on this machine.
        if (count > all) continue;
        SCOPED_TRACE(count);
        // AffinityHold narrows the process to count processors, and both the helper and a default
        // WorkerPool must follow that narrowed set.
        test::AffinityHold hold(count);
        ASSERT_TRUE(hold.held());
        EXPECT_EQ(usableProcessorCount(), unsigned(count));
        EXPECT_EQ(WorkerPool().threadCount(), unsigned(count));
    }
    // With the holds released, the shared pool matches the full allowed set, and repeated calls
    // return one instance.
    EXPECT_EQ(WorkerPool::shared().threadCount(), unsigned(all));
    EXPECT_EQ(&WorkerPool::shared(), &WorkerPool::shared());
}

} // namespace
} // namespace tavrilo::platform

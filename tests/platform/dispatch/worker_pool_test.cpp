#include "platform/dispatch/worker_pool.h"

#include <gtest/gtest.h>

#include <sched.h>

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
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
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

INSTANTIATE_TEST_SUITE_P(Cases, ParallelFor,
                         ::testing::Values(ForCase{1, 0}, ForCase{1, 1}, ForCase{1, 1000}, ForCase{3, 2},
                                           ForCase{3, 7}, ForCase{3, 100003}, ForCase{8, 8160},
                                           ForCase{8, 1}));

TEST(WorkerPool, ParallelForFromManyThreadsAndNestedInsideWorkers) {
    WorkerPool pool(4);
    constexpr std::size_t outer = 16;
    constexpr std::size_t inner = 500;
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
    pool.parallelFor(1000, [&](std::size_t i) { sum += static_cast<long>(i); }); // warm up

    const long before = allocations.load();
    pool.parallelFor(100000,
                     [&](std::size_t i) { sum.fetch_add(static_cast<long>(i), std::memory_order_relaxed); });
    const long after = allocations.load();

    EXPECT_EQ(after - before, 0);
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

// The calling thread held to `cpus` (new threads inherit it), then given its old set back.
class AffinityHold {
public:
    explicit AffinityHold(const cpu_set_t& cpus) {
        CPU_ZERO(&saved_);
        held_ = sched_getaffinity(0, sizeof saved_, &saved_) == 0 &&
                sched_setaffinity(0, sizeof cpus, &cpus) == 0;
    }
    ~AffinityHold() {
        if (held_) sched_setaffinity(0, sizeof saved_, &saved_);
    }
    bool held() const { return held_; }

private:
    cpu_set_t saved_;
    bool held_ = false;
};

TEST(WorkerPool, DefaultSizeIsTheProcessorsTheProcessMayRunOn) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) allowed.push_back(cpu);
    ASSERT_FALSE(allowed.empty());
    // As started, one processor (a taskset of one core) and two of them (a small laptop).
    for (std::size_t count : {allowed.size(), std::size_t(1), std::size_t(2)}) {
        if (count > allowed.size()) continue;
        SCOPED_TRACE(count);
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        for (std::size_t i = 0; i < count; ++i)
            CPU_SET(allowed[i], &cpus);
        AffinityHold hold(cpus);
        ASSERT_TRUE(hold.held());
        EXPECT_EQ(usableProcessorCount(), unsigned(count));
        EXPECT_EQ(WorkerPool().threadCount(), unsigned(count));
    }
    EXPECT_EQ(WorkerPool::shared().threadCount(), unsigned(allowed.size()));
    EXPECT_EQ(&WorkerPool::shared(), &WorkerPool::shared());
}

} // namespace
} // namespace tavrilo::platform

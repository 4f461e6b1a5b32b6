#include "platform/gpu/parallel.h"

#include "platform/dispatch/thread_name.h"
#include "platform/dispatch/worker_pool.h"

#include <algorithm>
#include <chrono>

namespace tavrilo::gpu {

namespace {

constexpr std::uint64_t kOpen = 1ull << 31;
constexpr std::uint64_t kInsideMask = kOpen - 1;
// How long a worker keeps looking for the next job before it sleeps: the dispatches of one
// command buffer follow each other within microseconds, and a futex wake-up costs about this much.
// Every worker pays it after every job that no other follows soon, so it is kept short.
constexpr auto kSpin = std::chrono::microseconds(20);

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

} // namespace

ThreadPool::ThreadPool(unsigned threadCount) {
    if (threadCount == 0) threadCount = tavrilo::platform::usableProcessorCount();
    workers_.reserve(threadCount - 1);
    for (unsigned i = 1; i < threadCount; ++i)
        workers_.emplace_back([this] { workerLoop(); });
}

ThreadPool::~ThreadPool() {
    stopping_.store(true);
    wake_.fetch_add(1);
    wake_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

void ThreadPool::runRanges() {
    for (;;) {
        const std::size_t begin = next_.fetch_add(grain_, std::memory_order_relaxed);
        if (begin >= count_) return;
        (*body_)(begin, std::min(begin + grain_, count_));
    }
}

void ThreadPool::parallelFor(std::size_t count, RangeFunction body, unsigned threadsWanted) {
    if (count == 0) return;
    const std::size_t threads =
        std::min<std::size_t>({threadsWanted == 0 ? concurrency() : threadsWanted, concurrency(), count});
    if (threads == 1) {
        body(0, count);
        return;
    }
    std::lock_guard lock(submitMutex_);
    body_ = &body;
    count_ = count;
    const std::size_t helpers = threads - 1;
    // Several ranges per thread so a thread held up by the system does not hold up the job, and the
    // others do not wait long for the last range.
    grain_ = std::max<std::size_t>(1, count / (threads * 16));
    next_.store(0, std::memory_order_relaxed);
    helpers_.store(helpers, std::memory_order_relaxed);
    const std::uint64_t job = (state_.load(std::memory_order_relaxed) >> 32) + 1;
    state_.store((job << 32) | kOpen, std::memory_order_release);
    wake_.fetch_add(1, std::memory_order_release);
    if (helpers >= workers_.size()) {
        wake_.notify_all();
    } else {
        for (std::size_t i = 0; i < helpers; ++i)
            wake_.notify_one();
    }

    runRanges();

    std::uint64_t s = state_.fetch_and(~kOpen, std::memory_order_acq_rel) & ~kOpen;
    auto spinUntil = std::chrono::steady_clock::now() + kSpin;
    int spins = 0;
    while ((s & kInsideMask) != 0) {
        if (++spins % 64 == 0 && std::chrono::steady_clock::now() > spinUntil) {
            state_.wait(s, std::memory_order_acquire);
        } else {
            pause();
        }
        s = state_.load(std::memory_order_acquire);
    }
}

void ThreadPool::workerLoop() {
    tavrilo::platform::nameThisThread("gpu-tiles");
    // Starting from 0, not from the current count, so a worker that starts late still sees a
    // stop or a job that came before it.
    std::uint32_t seen = 0;
    for (;;) {
        if (stopping_.load()) return;
        // Join the open job, if any, while it wants more helpers. (A worker that reads the count of
        // the next job joins this one by it at worst: the count only saves work, the caller's own
        // ranges cover the job.)
        std::uint64_t s = state_.load(std::memory_order_acquire);
        while ((s & kOpen) != 0 && (s & kInsideMask) < helpers_.load(std::memory_order_relaxed)) {
            if (state_.compare_exchange_weak(s, s + 1, std::memory_order_acq_rel)) {
                runRanges();
                const std::uint64_t before = state_.fetch_sub(1, std::memory_order_acq_rel);
                if ((before & kInsideMask) == 1 && (before & kOpen) == 0) state_.notify_all();
                break;
            }
        }
        // Wait for the next job: spin a little, then sleep.
        const auto spinUntil = std::chrono::steady_clock::now() + kSpin;
        int spins = 0;
        std::uint32_t now;
        while ((now = wake_.load(std::memory_order_acquire)) == seen) {
            if (stopping_.load()) return;
            if (++spins % 64 == 0 && std::chrono::steady_clock::now() > spinUntil) {
                wake_.wait(seen, std::memory_order_acquire);
            } else {
                pause();
            }
        }
        seen = now;
    }
}

} // namespace tavrilo::gpu

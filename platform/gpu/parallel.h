// How the compute device spreads the tiles of a dispatch over the cores. The device only needs
// ParallelRunner, so the pool below can give way to a shared worker pool without touching kernels.
#ifndef TAVRILO_PLATFORM_GPU_PARALLEL_H
#define TAVRILO_PLATFORM_GPU_PARALLEL_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavrilo::gpu {

// A non-owning reference to a callable taking a half-open index range; it never allocates.
class RangeFunction {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, RangeFunction>)
        RangeFunction(F& f) // NOLINT: implicit on purpose, the callable outlives the call
        : object_(&f),
          call_([](void* o, std::size_t begin, std::size_t end) { (*static_cast<F*>(o))(begin, end); }) {}
    void operator()(std::size_t begin, std::size_t end) const { call_(object_, begin, end); }

private:
    void* object_;
    void (*call_)(void*, std::size_t, std::size_t);
};

class ParallelRunner {
public:
    virtual ~ParallelRunner() = default;
    // Threads that may run work at once, the caller included.
    virtual unsigned concurrency() const = 0;
    // Calls body over consecutive ranges that together cover [0, count) exactly once, from the
    // calling thread and up to `threads` - 1 of the runner's threads (0: as many as it has), and
    // returns when every range is done.
    virtual void parallelFor(std::size_t count, RangeFunction body, unsigned threads) = 0;
};

// A fixed set of worker threads; the caller of parallelFor works too. Jobs from several callers
// run one after another. A job wakes only the workers it asks for, and workers that wake after its
// ranges are all taken do not join it, so a short job never waits for a slow wake-up. Nothing is
// allocated per job.
class ThreadPool final : public ParallelRunner {
public:
    // threadCount 0 means one thread per processor the process may use; the pool starts threadCount - 1
    // workers.
    explicit ThreadPool(unsigned threadCount = 0);
    ~ThreadPool() override;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    unsigned concurrency() const override { return unsigned(workers_.size()) + 1; }
    void parallelFor(std::size_t count, RangeFunction body, unsigned threads) override;

private:
    void workerLoop();
    void runRanges();

    std::vector<std::thread> workers_;
    std::mutex submitMutex_;
    // The job: valid while the job is open or a worker is inside it.
    const RangeFunction* body_ = nullptr;
    std::size_t count_ = 0;
    std::size_t grain_ = 1;
    // How many workers the open job takes besides its caller.
    std::atomic<std::size_t> helpers_{0};
    // Each on a cache line of its own: idle workers poll wake_ while busy ones take ranges from
    // next_, and neither should slow the other.
    alignas(64) std::atomic<std::size_t> next_{0};
    // Job state: bit 31 set while the job is open, low bits the workers inside it, the upper 32
    // bits a job number so a stale join cannot enter a later job.
    alignas(64) std::atomic<std::uint64_t> state_{0};
    alignas(64) std::atomic<std::uint32_t> wake_{0};
    std::atomic<bool> stopping_{false};
};

} // namespace tavrilo::gpu

#endif

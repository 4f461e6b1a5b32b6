#include "platform/dispatch/worker_pool.h"

#include "platform/dispatch/thread_name.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace tavrilo::platform {
namespace {

// One parallelFor call. It lives on the caller's stack; the caller leaves only after it has unlinked the
// job and every worker that joined it has left.
struct Job {
    void (*function)(void*, std::size_t, std::size_t) = nullptr;
    void* context = nullptr;
    std::size_t count = 0;
    std::size_t grain = 1;
    std::atomic<std::size_t> next{0};
    int workers = 0;        // guarded by the pool mutex
    Job* nextJob = nullptr; // guarded by the pool mutex
    bool linked = false;    // guarded by the pool mutex

    void work() {
        for (;;) {
            const std::size_t begin = next.fetch_add(grain, std::memory_order_relaxed);
            if (begin >= count) return;
            function(context, begin, std::min(begin + grain, count));
        }
    }
};

} // namespace

struct WorkerPool::State {
    std::mutex mutex;
    std::condition_variable wake;     // workers: a job, a task or the stop
    std::condition_variable finished; // callers: a worker left a job
    std::deque<std::function<void()>> tasks;
    Job* jobs = nullptr; // jobs that still hand out indices, oldest first
    bool stopping = false;
    std::vector<std::thread> threads;

    void unlink(Job* job) {
        if (!job->linked) return;
        for (Job** link = &jobs; *link != nullptr; link = &(*link)->nextJob) {
            if (*link == job) {
                *link = job->nextJob;
                break;
            }
        }
        job->linked = false;
    }

    void runWorker() {
        nameThisThread("workers");
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || jobs != nullptr || !tasks.empty(); });
            if (Job* job = jobs) {
                ++job->workers;
                lock.unlock();
                job->work();
                lock.lock();
                unlink(job); // its indices are all handed out
                if (--job->workers == 0) finished.notify_all();
            } else if (!tasks.empty()) {
                std::function<void()> task = std::move(tasks.front());
                tasks.pop_front();
                lock.unlock();
                task();
                task = nullptr;
                lock.lock();
            } else {
                return; // stopping with nothing left
            }
        }
    }
};

unsigned usableProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return unsigned(count);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

WorkerPool::WorkerPool(unsigned threadCount) : state_(std::make_unique<State>()) {
    if (threadCount == 0) threadCount = usableProcessorCount();
    state_->threads.reserve(threadCount);
    for (unsigned i = 0; i < threadCount; ++i)
        state_->threads.emplace_back([this] { state_->runWorker(); });
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    for (std::thread& thread : state_->threads)
        thread.join();
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool;
    return pool;
}

unsigned WorkerPool::threadCount() const { return static_cast<unsigned>(state_->threads.size()); }

void WorkerPool::async(std::function<void()> work) {
    {
        const std::lock_guard lock(state_->mutex);
        state_->tasks.push_back(std::move(work));
    }
    state_->wake.notify_one();
}

void WorkerPool::runRange(std::size_t count, RangeFunction function, void* context) {
    if (count == 0) return;
    // About eight chunks per thread: small enough to even out uneven items, large enough that the
    // shared counter is touched rarely.
    const std::size_t participants = state_->threads.size() + 1;
    const std::size_t grain = std::max<std::size_t>(1, count / (participants * 8));
    if (count <= grain) {
        function(context, 0, count);
        return;
    }

    Job job;
    job.function = function;
    job.context = context;
    job.count = count;
    job.grain = grain;
    {
        const std::lock_guard lock(state_->mutex);
        Job** tail = &state_->jobs;
        while (*tail != nullptr)
            tail = &(*tail)->nextJob;
        *tail = &job;
        job.linked = true;
    }
    state_->wake.notify_all();

    job.work();

    std::unique_lock lock(state_->mutex);
    state_->unlink(&job);
    state_->finished.wait(lock, [&] { return job.workers == 0; });
}

} // namespace tavrilo::platform

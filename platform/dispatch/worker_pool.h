#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace tavrilo::platform {

// The processors this process may run on: its CPU affinity (a `taskset` or a container's CPU set),
// else the machine's hardware threads; at least one. Thread pools are sized by it, so a process held
// to two cores runs as on a two-core machine instead of crowding eight threads onto two.
unsigned usableProcessorCount();

// A fixed set of threads for work that may run concurrently: the "global queue". Work must not throw.
class WorkerPool {
public:
    // `threadCount` 0 means one thread per usable processor.
    explicit WorkerPool(unsigned threadCount = 0);
    // Runs the async work already submitted, then joins every thread.
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process-wide pool, made on first use with one thread per usable processor; its threads are
    // joined when the program exits.
    static WorkerPool& shared();

    unsigned threadCount() const;

    void async(std::function<void()> work);

    // Calls body(i) once for every i in [0, count) and returns when all calls have finished. Indices are
    // handed out in contiguous chunks to the workers and to the calling thread, which works too; so it
    // may be called from a worker, even from inside another parallelFor. Nothing is allocated, neither
    // per call nor per index.
    template <class Body> void parallelFor(std::size_t count, Body&& body) {
        using Callable = std::remove_reference_t<Body>;
        runRange(
            count,
            [](void* context, std::size_t begin, std::size_t end) {
                Callable& callable = *static_cast<Callable*>(context);
                for (std::size_t i = begin; i < end; ++i)
                    callable(i);
            },
            const_cast<void*>(static_cast<const void*>(&body)));
    }

private:
    using RangeFunction = void (*)(void* context, std::size_t begin, std::size_t end);
    void runRange(std::size_t count, RangeFunction function, void* context);

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tavrilo::platform

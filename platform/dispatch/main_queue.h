#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace tavrilo::platform {

// The application's main thread, as a place to send work to: completion callbacks and results meant
// for the user interface are posted here. The application's implementation posts to its event loop.
class MainQueue {
public:
    virtual ~MainQueue() = default;
    // Callable from any thread; the work runs later on the main thread, in posting order.
    virtual void post(std::function<void()> work) = 0;
};

// Posts `work` to `queue`, or runs it at once on the calling thread when there is no main queue
// (tools and tests that wait on the engine's own queues).
inline void postOrRun(const std::shared_ptr<MainQueue>& queue, std::function<void()> work) {
    if (queue)
        queue->post(std::move(work));
    else
        work();
}

// A main queue that a test pumps by hand: post only queues, runPending runs on the caller's thread.
class ManualMainQueue final : public MainQueue {
public:
    void post(std::function<void()> work) override;

    // Runs the work queued when it is called, in order, and returns how many items ran. Work posted
    // while they run waits for the next call, so work that posts itself cannot loop forever.
    std::size_t runPending();

    std::size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> items_;
};

} // namespace tavrilo::platform

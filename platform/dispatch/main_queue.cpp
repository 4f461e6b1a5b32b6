/*
 * Keeps posted work in a mutex-guarded deque until a test calls runPending on its own thread.
 */
#include "platform/dispatch/main_queue.h"

namespace tavrilo::platform {

void ManualMainQueue::post(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    items_.push_back(std::move(work));
}

std::size_t ManualMainQueue::runPending() {
    std::deque<std::function<void()>> ready;
    {
        const std::lock_guard lock(mutex_);
        // Swapping out the whole queue lets the work run without the lock, so it can post again
        // without deadlocking.
        ready.swap(items_);
    }
    for (std::function<void()>& work : ready)
        work();
    return ready.size();
}

std::size_t ManualMainQueue::pendingCount() const {
    const std::lock_guard lock(mutex_);
    return items_.size();
}

} // namespace tavrilo::platform

/*
 * Runs each SerialQueue's work on one dedicated thread that shares a State with the object through
 * shared_ptr. async and asyncAfter add items under the State's mutex and wake the thread. runLoop
 * moves due delayed items into the ready deque, runs items one at a time outside the lock, and
 * ends once stopping is set and nothing is ready. A thread-local pointer to the running queue's
 * State lets isCurrent, sync and the destructor tell when they are called from the queue's own
 * thread.
 */
#include "platform/dispatch/serial_queue.h"

#include "platform/dispatch/thread_name.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <semaphore>
#include <thread>

namespace tavrilo::platform {

struct SerialQueue::State {
    std::string label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> items;
    // Delayed items by due time; equal times keep their submission order.
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> delayed;
    bool stopping = false;
    std::thread thread;
};

namespace {

// The State served by this thread's runLoop; null on any other thread.
thread_local const void* currentQueue = nullptr;

// A template only so that it can take the private State type.
template <class State> void runLoop(std::shared_ptr<State> state) {
    currentQueue = state.get();
    nameThisThread(state->label);
    std::unique_lock lock(state->mutex);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        // Due delayed items join the back of the ready deque in due-time order, behind work
        // already queued.
        while (!state->delayed.empty() && state->delayed.begin()->first <= now) {
            state->items.push_back(std::move(state->delayed.begin()->second));
            state->delayed.erase(state->delayed.begin());
        }
        if (state->items.empty()) {
            // Stopping ends the loop only when no item is ready, so work queued before or during
            // the drain still runs; delayed items not yet due stay behind.
            if (state->stopping) break; // drained
            if (state->delayed.empty())
                state->wake.wait(lock);
            else
                state->wake.wait_until(lock, state->delayed.begin()->first);
            continue;
        }
        std::function<void()> work = std::move(state->items.front());
        state->items.pop_front();
        lock.unlock();
        work();
        // Captures are destroyed before relocking, so a captured object whose destructor posts to
        // this queue does not deadlock on the mutex.
        work = nullptr; // release captures before taking the lock again
        lock.lock();
    }
    // Delayed items never due let go of their captures here, outside the lock.
    auto dropped = std::move(state->delayed);
    state->delayed.clear();
    lock.unlock();
    dropped.clear();
    currentQueue = nullptr;
}

} // namespace

SerialQueue::SerialQueue(std::string label) : state_(std::make_shared<State>()) {
    state_->label = std::move(label);
    // The thread holds its own reference, so the state outlives the object when the queue is destroyed
    // from its own thread.
    state_->thread = std::thread(runLoop<State>, state_);
}

SerialQueue::~SerialQueue() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_one();
    // On the queue's own thread a join would deadlock, so the thread is detached; it keeps State
    // alive through its own reference and drains alone.
    if (isCurrent()) {
        state_->thread.detach();
    } else {
        state_->thread.join();
    }
}

const std::string& SerialQueue::label() const { return state_->label; }

void SerialQueue::async(std::function<void()> work) {
    {
        const std::lock_guard lock(state_->mutex);
        state_->items.push_back(std::move(work));
    }
    state_->wake.notify_one();
}

void SerialQueue::asyncAfter(double seconds, std::function<void()> work) {
    // Negative delays count as zero, so asyncAfter(-1, f) is due at once.
    const auto due =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(seconds, 0.0)));
    {
        const std::lock_guard lock(state_->mutex);
        state_->delayed.emplace(due, std::move(work));
    }
    state_->wake.notify_one();
}

void SerialQueue::sync(const std::function<void()>& work) {
    if (isCurrent()) {
        work();
        return;
    }
    // The semaphore and failure live on this stack; the caller waits for release, so the lambda's
    // references stay valid while it runs.
    std::binary_semaphore done{0};
    std::exception_ptr failure;
    async([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done.release();
    });
    done.acquire();
    if (failure) std::rethrow_exception(failure);
}

bool SerialQueue::isCurrent() const { return currentQueue == state_.get(); }

} // namespace tavrilo::platform

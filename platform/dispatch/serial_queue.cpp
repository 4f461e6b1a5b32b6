#include "platform/dispatch/serial_queue.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <semaphore>
#include <thread>

namespace tavrilo::platform {

struct SerialQueue::State {
    std::string label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> items;
    bool stopping = false;
    std::thread thread;
};

namespace {

thread_local const void* currentQueue = nullptr;

// A template only so that it can take the private State type.
template <class State> void runLoop(std::shared_ptr<State> state) {
    currentQueue = state.get();
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->stopping || !state->items.empty(); });
        if (state->items.empty()) break; // stopping and drained
        std::function<void()> work = std::move(state->items.front());
        state->items.pop_front();
        lock.unlock();
        work();
        work = nullptr; // release captures before taking the lock again
        lock.lock();
    }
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

void SerialQueue::sync(const std::function<void()>& work) {
    if (isCurrent()) {
        work();
        return;
    }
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

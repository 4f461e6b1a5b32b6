#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tavrilo::platform {

// One thread that runs submitted work one item at a time, in submission order (items submitted from
// one thread keep that thread's order). Work must not throw: an exception leaving an async item ends
// the program, as it would on any thread.
class SerialQueue {
public:
    explicit SerialQueue(std::string label);

    // Drains, then joins: every item submitted before the destructor started, and every item those
    // items submit while the queue drains, runs before the destructor returns; delayed items not due
    // by the time the queue has drained are dropped without running. When the last owner
    // lets go of the queue from inside one of its own items, the thread cannot join itself; it then
    // finishes the remaining items and ends on its own.
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const;

    void async(std::function<void()> work);

    // Queues `work` behind whatever is queued once `seconds` have passed on a monotonic clock. Items
    // that fall due together run in the order of their due times, then of submission.
    void asyncAfter(double seconds, std::function<void()> work);

    // Runs `work` on the queue's thread and returns after it has run; an exception it throws is
    // rethrown here. Called from the queue's own thread, runs `work` at once instead of deadlocking.
    void sync(const std::function<void()>& work);

    // True on this queue's thread.
    bool isCurrent() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace tavrilo::platform

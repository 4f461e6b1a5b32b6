// Holding the calling thread to some of the processors it may run on, for tests of what sizes itself
// by them. Threads started while held inherit the set.
#pragma once

#include <sched.h>

#include <cstddef>
#include <vector>

namespace tavrilo::test {

// The processors the calling thread may run on now, in number order.
inline std::vector<int> allowedProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> allowed;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) allowed.push_back(cpu);
    return allowed;
}

// The calling thread held to the first `count` of its processors until the end of the scope.
class AffinityHold {
public:
    explicit AffinityHold(std::size_t count) {
        CPU_ZERO(&saved_);
        const std::vector<int> allowed = allowedProcessors();
        if (count > allowed.size() || sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        for (std::size_t i = 0; i < count; ++i)
            CPU_SET(allowed[i], &cpus);
        held_ = sched_setaffinity(0, sizeof cpus, &cpus) == 0;
    }
    ~AffinityHold() {
        if (held_) sched_setaffinity(0, sizeof saved_, &saved_);
    }
    AffinityHold(const AffinityHold&) = delete;
    AffinityHold& operator=(const AffinityHold&) = delete;
    bool held() const { return held_; }

private:
    cpu_set_t saved_;
    bool held_ = false;
};

} // namespace tavrilo::test

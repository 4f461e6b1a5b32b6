// Processor time for the benchmarks' figures: on a machine busy with other work the wall time says
// little, while the processor milliseconds per frame divided by the cores give the wall time on an
// idle one.
#ifndef TAVRILO_BENCHMARKS_SUPPORT_CPU_TIME_H
#define TAVRILO_BENCHMARKS_SUPPORT_CPU_TIME_H

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace tavrilo::bench {

inline double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The whole process's processor time, every thread's.
inline double processCpuSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
// The calling thread's processor time.
inline double threadCpuSeconds() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// Waits for the engine by sleeping, so that the process's processor time is the engine's. Every
// wake-up still costs the kernel about 12 µs on a virtual machine: polling every 50 µs through an
// 11 ms frame spent a millisecond of it per frame. The sleeps double from 50 µs up to a sixteenth of
// the loop's mean frame time, which a frame in flight keeps the engine busy through.
class FrameWait {
public:
    template <class Done> void until(Done&& done) const {
        auto sleep = kShortest;
        while (!done()) {
            std::this_thread::sleep_for(sleep);
            sleep = std::min(sleep * 2, longest_);
        }
    }
    // The mean wall time of the frames so far.
    void setFrameTime(std::chrono::duration<double> frame) {
        const auto share = std::chrono::duration_cast<std::chrono::microseconds>(frame / 16);
        longest_ = std::clamp(share, kShortest, kLongest);
    }

private:
    static constexpr std::chrono::microseconds kShortest{50};
    static constexpr std::chrono::microseconds kLongest{2000};
    std::chrono::microseconds longest_{kShortest};
};

} // namespace tavrilo::bench

#endif

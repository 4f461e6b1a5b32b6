// Processor time for the benchmarks' figures: on a machine busy with other work the wall time says
// little, while the processor milliseconds per frame divided by the cores give the wall time on an
// idle one.
#ifndef TAVRILO_BENCHMARKS_SUPPORT_CPU_TIME_H
#define TAVRILO_BENCHMARKS_SUPPORT_CPU_TIME_H

#include <ctime>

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

} // namespace tavrilo::bench

#endif

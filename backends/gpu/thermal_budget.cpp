/*
 * Maps thermal pressure to what the cinema effects may cost and latches their suspension. It also
 * averages GPU and frame timings over windows of at least one second. thermalLevel picks the level
 * from the override or the system, cinemaBudget turns it into limits, and CinemaSuspension::update
 * applies them on each frame. FrameStatistics accumulates under its mutex and publishes through
 * atomics.
 */
#include "backends/gpu/thermal_budget.h"

namespace qlet::pipeline {

CinemaBudget cinemaBudget(ThermalLevel level) {
    switch (level) {
    case ThermalLevel::serious:
        // Serious pressure keeps the effects on but reduced, with half of the default depth rate
        // (10 → 5) and disc samples (48 → 24).
        return {true, true, 5, 24};
    case ThermalLevel::critical:
        return {false, false, 0, 0};
    default:
        return {true, false, 10, 48};
    }
}

bool gpuNearBudget(double gpuMilliseconds, double framesPerSecond) {
    // At 30 fps the limit is 850 / 30 ≈ 28.3 ms. Before any rate has been published (0 fps), the
    // result is always false.
    return framesPerSecond > 0 && gpuMilliseconds > 850.0 / framesPerSecond;
}

} // namespace qlet::pipeline

namespace qlet::gpu {

std::int64_t readThermalOverride(const tavrilo::platform::UserDefaults& defaults) {
    return defaults.integerValue(kThermalOverrideKey).value_or(-1);
}

pipeline::ThermalLevel thermalLevel(std::int64_t thermalOverride, int systemState) {
    // With override -1 and system state 2, the level is serious. With override 0 and system state
    // 3, it is nominal. An override of 7 also gives nominal.
    const std::int64_t level = thermalOverride >= 0 ? thermalOverride : systemState;
    return level >= 1 && level <= 3 ? pipeline::ThermalLevel(int(level)) : pipeline::ThermalLevel::nominal;
}

CinemaSuspension::Decision CinemaSuspension::update(const pipeline::CinemaBudget& budget, bool effectWanted) {
    // This line only sets the latch, and only when an effect is wanted. A later allowed budget
    // leaves it set until resume.
    if (!budget.allowed && effectWanted && !suspended_.load()) suspended_.store(true);
    const bool suspended = suspended_.load();
    // While suspended, or when no effect is wanted, reduced is false even under a reduced budget.
    const bool reduced = !suspended && budget.reduced && effectWanted;
    reduced_.store(reduced);
    return {suspended, reduced};
}

void CinemaSuspension::resume() { suspended_.store(false); }

FrameStatistics::FrameStatistics(Clock clock) : clock_(std::move(clock)), windowStart_(clock_()) {}

// Time is added even for buffers that do not count, so the published cinema time is per counted
// frame: three 4 ms buffers with two counted give 6 ms.
void FrameStatistics::cinemaFinished(double gpuMilliseconds, bool countsFrame) {
    std::lock_guard guard(lock_);
    cinemaFramesInWindow_ += countsFrame ? 1 : 0;
    cinemaMillisecondsInWindow_ += gpuMilliseconds;
}

bool FrameStatistics::frameFinished(double gpuMilliseconds, bool ok) {
    if (!ok) return false;
    std::lock_guard guard(lock_);
    ++framesInWindow_;
    gpuMillisecondsInWindow_ += gpuMilliseconds;
    const double now = clock_();
    const double elapsed = now - windowStart_;
    // For example, 31 frames closing the window after 1.02 s publish about 30.4 fps.
    if (elapsed >= 1.0) {
        framesPerSecond_.store(double(framesInWindow_) / elapsed);
        gpuMilliseconds_.store(gpuMillisecondsInWindow_ / double(framesInWindow_));
        cinemaMilliseconds_.store(
            cinemaFramesInWindow_ > 0 ? cinemaMillisecondsInWindow_ / double(cinemaFramesInWindow_) : 0.0);
        framesInWindow_ = 0;
        gpuMillisecondsInWindow_ = 0;
        cinemaFramesInWindow_ = 0;
        cinemaMillisecondsInWindow_ = 0;
        // The new window starts at this frame's time, not at the old start plus one second, so a
        // late frame does not shorten the next window.
        windowStart_ = now;
    }
    return true;
}

} // namespace qlet::gpu

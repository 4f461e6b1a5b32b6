#pragma once

#include "platform/defaults/user_defaults.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace qlet::pipeline {

// The machine's thermal pressure: 0 nominal, 1 fair, 2 serious, 3 critical.
enum class ThermalLevel : int { nominal = 0, fair = 1, serious = 2, critical = 3 };

// What the cinema effects (noise reduction, depth of field, 24 fps motion blur) may cost.
struct CinemaBudget {
    bool allowed = true;           // they may run
    bool reduced = false;          // they run at reduced cost
    double depthRate = 10;         // depth estimates per second; the depth interval is its inverse
    std::int32_t discSamples = 48; // samples per pixel of the depth-of-field gather
};

// Nominal and fair (and any value outside 0..3) run everything; serious halves the depth rate and
// the disc samples; critical allows nothing.
CinemaBudget cinemaBudget(ThermalLevel level);

// True when the GPU time of a frame exceeds 85 % of the frame time (850 / frames per second ms).
bool gpuNearBudget(double gpuMilliseconds, double framesPerSecond);

} // namespace qlet::pipeline

namespace qlet::gpu {

inline constexpr const char* kThermalOverrideKey = "QLThermalStateOverride";

// The override default, read once when the engine is made: its integer value, or -1 when the key
// holds no integer.
std::int64_t readThermalOverride(const tavrilo::platform::UserDefaults& defaults);

// The level the engine budgets with. An override of 0 or more replaces the system's state (1..3 as
// they are, anything else 0); a negative override means none. The system's state counts the same way.
pipeline::ThermalLevel thermalLevel(std::int64_t thermalOverride, int systemState);

// The latch that suspends the cinema effects. The frame loop calls update on every frame; the suspension
// is set when the budget forbids the effects while one is wanted, and only resume clears it. Safe to
// read and resume from any thread while the frame loop updates.
class CinemaSuspension {
public:
    struct Decision {
        bool suspended = false; // no noise reduction, depth, depth of field or 24 fps motion blur
        bool reduced = false;   // the effects run, at the budget's reduced cost
    };

    // `effectWanted`: noise reduction is above 0 or depth of field is on (24 fps alone is not).
    Decision update(const pipeline::CinemaBudget& budget, bool effectWanted);
    void resume();

    bool suspended() const { return suspended_.load(); }
    bool reduced() const { return reduced_.load(); }

private:
    std::atomic<bool> suspended_{false};
    std::atomic<bool> reduced_{false};
};

// The live frame statistics, published once per window of at least one second. The window starts at
// construction and restarts at each publication; only a finished frame closes it, so without frames
// the published values stay. Reports come from GPU completion threads, reads from any thread.
class FrameStatistics {
public:
    using Clock = std::function<double()>; // seconds, monotonic

    explicit FrameStatistics(Clock clock);

    // A cinema command buffer finished: its GPU time, and whether it counts as a cinema frame.
    void cinemaFinished(double gpuMilliseconds, bool countsFrame);
    // A frame finished; a failed one (ok false) changes nothing. True when it was counted, so the
    // caller publishes the frame as the newest.
    bool frameFinished(double gpuMilliseconds, bool ok);
    // A frame dropped for want of an in-flight slot; never reset.
    void countDroppedFrame() { dropped_.fetch_add(1); }

    double framesPerSecond() const { return framesPerSecond_.load(); }
    double gpuMilliseconds() const { return gpuMilliseconds_.load(); }
    double cinemaGpuMilliseconds() const { return cinemaMilliseconds_.load(); }
    std::int64_t droppedFrames() const { return dropped_.load(); }
    bool gpuNearFrameBudget() const { return pipeline::gpuNearBudget(gpuMilliseconds(), framesPerSecond()); }

    // The source switched (to external frames): no rate until the next window closes.
    void clearFramesPerSecond() { framesPerSecond_.store(0); }

private:
    const Clock clock_;
    std::mutex lock_;
    double windowStart_;
    std::int64_t framesInWindow_ = 0;
    double gpuMillisecondsInWindow_ = 0;
    std::int64_t cinemaFramesInWindow_ = 0;
    double cinemaMillisecondsInWindow_ = 0;

    std::atomic<double> framesPerSecond_{0};
    std::atomic<double> gpuMilliseconds_{0};
    std::atomic<double> cinemaMilliseconds_{0};
    std::atomic<std::int64_t> dropped_{0};
};

} // namespace qlet::gpu

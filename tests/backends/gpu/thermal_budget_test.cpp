/*
 * Tests the thermal rules for the cinema effects and the frame statistics. `cinemaBudget` maps a
 * `ThermalLevel` to whether the effects run, whether they run reduced, a depth rate and a disc
 * sample count. `thermalLevel` lets a user-defaults override replace the system's thermal state,
 * and `readThermalOverride` reads that override. `CinemaSuspension` latches a critical budget
 * until `resume`. `FrameStatistics` averages GPU times over windows of at least one second, read
 * from a clock the fixture drives by hand.
 */
#include "backends/gpu/thermal_budget.h"

#include <gtest/gtest.h>

namespace qlet::gpu {
namespace {

using pipeline::CinemaBudget;
using pipeline::ThermalLevel;

// One row of the expected budget table; `level` is a plain int so that out-of-range levels can be
// cast to `ThermalLevel` and checked.
struct BudgetCase {
    int level;
    bool allowed;
    bool reduced;
    double depthRate;
    int discSamples;
};
// Names each case by its level in gtest output instead of dumping the struct's bytes.
void PrintTo(const BudgetCase& c, std::ostream* out) { *out << "level " << c.level; }

class Budget : public ::testing::TestWithParam<BudgetCase> {};
// The doubles are compared exactly, since every table value (10, 5, 0) is a whole number.
TEST_P(Budget, FollowsTheTable) {
    const BudgetCase& c = GetParam();
    const CinemaBudget budget = pipeline::cinemaBudget(ThermalLevel(c.level));
    EXPECT_EQ(budget.allowed, c.allowed);
    EXPECT_EQ(budget.reduced, c.reduced);
    EXPECT_EQ(budget.depthRate, c.depthRate);
    EXPECT_EQ(budget.discSamples, c.discSamples);
}
// Levels 2 and 3 step down: 2 halves the work (depth rate 10 to 5, samples 48 to 24) and 3 forbids
// it. Levels 7 and -1 lie outside 0–3 and must give the same budget as 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Levels, Budget,
    ::testing::Values(BudgetCase{0, true, false, 10, 48}, BudgetCase{1, true, false, 10, 48},
                      BudgetCase{2, true, true, 5, 24}, BudgetCase{3, false, false, 0, 0},
                      BudgetCase{7, true, false, 10, 48}, BudgetCase{-1, true, false, 10, 48}));

// The override is 64-bit, matching what `readThermalOverride` returns, and the system state is a
// raw int, so out-of-range values can be fed in.
struct LevelCase {
    std::int64_t thermalOverride;
    int system;
    int expected;
};
void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << "override " << c.thermalOverride << ", system " << c.system;
}

class Level : public ::testing::TestWithParam<LevelCase> {};
TEST_P(Level, OverrideReplacesTheSystemState) {
    // `thermalLevel` returns the enum, so it is cast to int for comparison with the table.
    EXPECT_EQ(int(thermalLevel(GetParam().thermalOverride, GetParam().system)), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Overrides, Level,
                         ::testing::Values(LevelCase{-1, 2, 2}, // no override: the system's state
                                           LevelCase{-5, 3, 3}, // any negative value is none
                                           LevelCase{0, 3, 0},  // 0 overrides to nominal
                                           LevelCase{3, 0, 3}, LevelCase{2, 3, 2},
                                           LevelCase{7, 3, 0},    // above 3 means 0
                                           LevelCase{-1, 9, 0})); // an unknown system state is nominal

TEST(ThermalOverride, ReadsAnIntegerOrNone) {
    // A fresh defaults store has no override key, so the read gives -1, meaning none.
    tavrilo::platform::UserDefaults defaults;
    EXPECT_EQ(readThermalOverride(defaults), -1);
    defaults.set(kThermalOverrideKey, 2);
    EXPECT_EQ(readThermalOverride(defaults), 2);
    defaults.set(kThermalOverrideKey, -5);
    EXPECT_EQ(readThermalOverride(defaults), -5);
    // A floating value with a whole number is accepted and truncated, but text that reads as a
    // number is not.
    defaults.set(kThermalOverrideKey, 3.0);
    EXPECT_EQ(readThermalOverride(defaults), 3);
    defaults.set(kThermalOverrideKey, "3");
    EXPECT_EQ(readThermalOverride(defaults), -1) << "text is no number";
}

// Once critical has suspended the effects, nominal updates keep them suspended. Only `resume`
// clears the flag, and a critical update afterwards suspends again at once.
TEST(Suspension, CriticalLatchesUntilResumedAndAgainWhileStillCritical) {
    CinemaSuspension latch;
    const CinemaBudget critical = pipeline::cinemaBudget(ThermalLevel::critical);
    const CinemaBudget nominal = pipeline::cinemaBudget(ThermalLevel::nominal);
    EXPECT_TRUE(latch.update(critical, true).suspended);
    EXPECT_TRUE(latch.update(nominal, true).suspended) << "the level dropping does not lift it";
    // `resume` clears the latch directly, with no update needed before `suspended()` reports
    // false.
    latch.resume();
    EXPECT_FALSE(latch.suspended());
    EXPECT_TRUE(latch.update(critical, true).suspended) << "still critical: suspended again";
    latch.resume();
    EXPECT_FALSE(latch.update(nominal, true).suspended);
}

// The second argument says whether any budgeted effect is wanted. With it false, even a critical
// budget neither suspends nor reduces.
TEST(Suspension, NothingIsSuspendedWithoutAWantedEffect) {
    CinemaSuspension latch;
    // Critical with every effect off, or only 24 fps on (not an effect that is budgeted).
    const auto decision = latch.update(pipeline::cinemaBudget(ThermalLevel::critical), false);
    EXPECT_FALSE(decision.suspended);
    EXPECT_FALSE(decision.reduced);
}

// Serious only reduces while an effect is wanted. After a critical update the latch is suspended,
// and a suspended latch reports not reduced.
TEST(Suspension, SeriousRunsReducedOnlyWhileAnEffectIsWanted) {
    CinemaSuspension latch;
    const CinemaBudget serious = pipeline::cinemaBudget(ThermalLevel::serious);
    EXPECT_TRUE(latch.update(serious, true).reduced);
    EXPECT_TRUE(latch.reduced());
    EXPECT_FALSE(latch.update(serious, false).reduced);
    // No `resume` follows, so the latch stays suspended for the next check.
    latch.update(pipeline::cinemaBudget(ThermalLevel::critical), true);
    EXPECT_FALSE(latch.update(serious, true).reduced) << "suspended is not reduced";
}

// The fixture injects its clock as a lambda that reads `now`, so each test moves time by assigning
// `now` before a call.
class Statistics : public ::testing::Test {
protected:
    double now = 0;
    FrameStatistics statistics{[this] { return now; }};
};

// At 0.016 s steps, 59 frames end by 0.928 s, so the window stays open. The 60th frame at 1.2 s
// closes it: 60 / 1.2 = 50 fps. "Near budget" compares mean GPU time with 850 / fps ms, which is
// 85% of the frame period.
TEST_F(Statistics, SixtyFramesInOnePointTwoSeconds) {
    for (int i = 0; i < 59; ++i) {
        now = 0.016 * i; // all inside the first second
        statistics.frameFinished(3, true);
    }
    EXPECT_EQ(statistics.framesPerSecond(), 0) << "the window is still open";
    now = 1.2;
    statistics.frameFinished(3, true);
    EXPECT_DOUBLE_EQ(statistics.framesPerSecond(), 50);
    EXPECT_DOUBLE_EQ(statistics.gpuMilliseconds(), 3);
    EXPECT_EQ(statistics.cinemaGpuMilliseconds(), 0) << "no cinema work";
    EXPECT_FALSE(statistics.gpuNearFrameBudget()) << "3 ms against 850 / 50 = 17 ms";

    // The next window: 50 frames in one second at 18 ms each, above the 17 ms mark.
    for (int i = 1; i <= 50; ++i) {
        // The second window opens at 1.2 s, and the 50th frame at 2.2 s closes it after one
        // second. EXPECT_NEAR absorbs the rounding of the 0.02 steps, and 18 ms is above 850 / 50
        // = 17 ms.
        now = 1.2 + 0.02 * i;
        statistics.frameFinished(18, true);
    }
    EXPECT_NEAR(statistics.framesPerSecond(), 50, 1e-9);
    EXPECT_DOUBLE_EQ(statistics.gpuMilliseconds(), 18);
    EXPECT_TRUE(statistics.gpuNearFrameBudget());
}

// Cinema times are summed over every `cinemaFinished` call, even one flagged false. The sum is
// divided by the counted (successful) frames: (8 + 8 + 4) / 2 = 10. A failed frame adds neither a
// count nor time.
TEST_F(Statistics, CinemaTimeIsAveragedOverCountedFramesAndTheWindowRestarts) {
    now = 0.5;
    statistics.cinemaFinished(8, true);
    statistics.cinemaFinished(8, true);
    statistics.cinemaFinished(4, false); // a 24 fps buffer after a cinema buffer of the same frame
    statistics.frameFinished(18, true);
    statistics.frameFinished(100, false); // failed frames change nothing
    now = 1.0;
    // `frameFinished` returns true when it closes a window and publishes new figures; 1.0 s after
    // the start at 0 is enough.
    EXPECT_TRUE(statistics.frameFinished(22, true));
    EXPECT_DOUBLE_EQ(statistics.framesPerSecond(), 2);
    EXPECT_DOUBLE_EQ(statistics.gpuMilliseconds(), 20);
    EXPECT_DOUBLE_EQ(statistics.cinemaGpuMilliseconds(), 10); // (8 + 8 + 4) / 2
    EXPECT_FALSE(statistics.gpuNearFrameBudget());            // 20 ms against 850 / 2 = 425 ms

    // The next window starts at 1.0: a frame at 1.5 publishes nothing, one at 2.0 does.
    now = 1.5;
    // At 1.5 s only half a second has passed in the window that opened at 1.0, so the old figures
    // stay.
    statistics.frameFinished(1, true);
    EXPECT_DOUBLE_EQ(statistics.framesPerSecond(), 2);
    now = 2.0;
    // This window holds frames at 1.5 and 2.0: 2 fps and a mean of 1 ms. Cinema time is 0 because
    // the sums restarted with the window.
    statistics.frameFinished(1, true);
    EXPECT_DOUBLE_EQ(statistics.framesPerSecond(), 2);
    EXPECT_DOUBLE_EQ(statistics.gpuMilliseconds(), 1);
    EXPECT_EQ(statistics.cinemaGpuMilliseconds(), 0);
    // Clearing the rate also turns off the near-budget test, which needs a rate to divide by.
    statistics.clearFramesPerSecond();
    EXPECT_EQ(statistics.framesPerSecond(), 0);
    EXPECT_FALSE(statistics.gpuNearFrameBudget()) << "no rate, no budget";
}

// The first window starts when the statistics object is built, at time 0. A first frame at 3.0 s
// closes a window of three seconds.
TEST_F(Statistics, TheFirstFrameAfterASecondClosesTheWindowAtOnce) {
    now = 3.0; // the engine was made at 0 and the camera started late
    // A failed frame neither counts nor closes the window, even with more than a second gone.
    EXPECT_FALSE(statistics.frameFinished(5, false));
    EXPECT_EQ(statistics.framesPerSecond(), 0);
    statistics.frameFinished(5, true);
    EXPECT_DOUBLE_EQ(statistics.framesPerSecond(), 1.0 / 3.0);
    // Dropped frames are counted apart from the windowed figures.
    statistics.countDroppedFrame();
    statistics.countDroppedFrame();
    EXPECT_EQ(statistics.droppedFrames(), 2);
}

} // namespace
} // namespace qlet::gpu

// How long one settings change keeps its caller (the interface thread) waiting, with a preferences
// file of 16 KiB, 1 MiB and nearly the 16 MiB limit (the current look with a large LUT's text in it).
// Reports the mean, the longest change and how many took over 2 ms (on a loaded machine a thread can
// lose the processor for longer than that at any moment, so those count scheduling as well); the
// file is written by the store as it chooses.
#include "platform/defaults/user_defaults.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using tavrilo::platform::UserDefaults;

void settingChange(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrilo-defaults-benchmark-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    double longest = 0;
    std::int64_t slow = 0;
    {
        UserDefaults defaults(folder / "defaults.json");
        // The bulk of the file in one text, as an embedded LUT is.
        defaults.set("currentStyle", std::string(std::size_t(state.range(0)), 'a'));
        std::int64_t value = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            defaults.set("exposure", ++value);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            longest = std::max(longest, seconds);
            slow += seconds > 2e-3 ? 1 : 0;
            state.SetIterationTime(seconds);
        }
    }
    state.counters["longest_ms"] = longest * 1e3;
    state.counters["over_2ms"] = double(slow);
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(settingChange)
    ->Arg(16 << 10)
    ->Arg(1 << 20)
    ->Arg(UserDefaults::kMaxFileBytes - (64 << 10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

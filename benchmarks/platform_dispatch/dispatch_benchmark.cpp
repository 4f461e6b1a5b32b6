// What a dispatch costs: the parallel-for that a tiled frame pass will use, with a near-empty body
// so that the figure is the overhead itself, and a serial queue's sync round trip.

#include "platform/dispatch/serial_queue.h"
#include "platform/dispatch/worker_pool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

namespace {

using tavrilo::platform::SerialQueue;
using tavrilo::platform::WorkerPool;

// Tiles of 16x16 pixels: 1280x720 gives 80x45 = 3600 tiles, 1920x1080 gives 120x68 = 8160.
void ParallelForOverhead(benchmark::State& state) {
    WorkerPool& pool = WorkerPool::shared();
    const auto tiles = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint32_t> out(tiles);
    for (auto _ : state) {
        pool.parallelFor(tiles, [&](std::size_t i) { out[i] = static_cast<std::uint32_t>(i * 2654435761u); });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tiles));
}
BENCHMARK(ParallelForOverhead)->Arg(3600)->Arg(8160)->UseRealTime();

void SerialLoopBaseline(benchmark::State& state) {
    const auto tiles = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint32_t> out(tiles);
    for (auto _ : state) {
        for (std::size_t i = 0; i < tiles; ++i)
            out[i] = static_cast<std::uint32_t>(i * 2654435761u);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tiles));
}
BENCHMARK(SerialLoopBaseline)->Arg(3600)->Arg(8160);

void SerialQueueSyncRoundTrip(benchmark::State& state) {
    SerialQueue queue("benchmark");
    int counter = 0;
    for (auto _ : state)
        queue.sync([&] { ++counter; });
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(SerialQueueSyncRoundTrip)->UseRealTime();

} // namespace

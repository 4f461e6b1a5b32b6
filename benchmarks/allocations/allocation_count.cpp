/*
 * Replaces the global operator new so each allocation adds its requested size to a relaxed atomic
 * counter, which allocatedBytes reads; delete never subtracts, so the total only grows.
 */
#include "benchmarks/allocations/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocated{0};

} // namespace

std::size_t tavrilo::bench::allocatedBytes() { return allocated.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    allocated.fetch_add(size, std::memory_order_relaxed);
    // A zero-byte request still asks malloc for one byte, while the counter adds zero.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

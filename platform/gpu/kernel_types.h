// What every compute device shares about kernels: grid sizes, binding limits, and the entries of
// the CPU device's compiled-in kernel table (kernel.h says how such a kernel is written).
#ifndef TAVRILO_PLATFORM_GPU_KERNEL_TYPES_H
#define TAVRILO_PLATFORM_GPU_KERNEL_TYPES_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavrilo::gpu {

inline constexpr int kMaxTextureBindings = 32;
inline constexpr int kMaxBufferBindings = 31;
// The most inline bytes one binding may carry.
inline constexpr std::size_t kMaxInlineBytes = 4096;

struct Size3 {
    std::uint32_t width = 1, height = 1, depth = 1;
};

class Arguments;
struct Tile;
using KernelFunction = void (*)(const Arguments& arguments, const Tile& tile);

// One entry of a kernel table: the name a pipeline is asked for by, the tile function, and the
// threadgroup memory the kernel needs (bytes).
struct KernelDescriptor {
    std::string_view name;
    KernelFunction function = nullptr;
    std::size_t threadgroupMemoryLength = 0;
};

} // namespace tavrilo::gpu

#endif

// Kernels as the compute device runs them. A kernel is a compiled-in C++ function that processes
// one tile of a dispatch (one threadgroup); most kernels are written per thread and turned into a
// tile function by perThread<>, which the compiler inlines into the tile's loop:
//
//     void halve(const Arguments& a, ThreadPosition p) {
//         cpu::Texture& out = a.texture(1);
//         if (int(p.x) >= out.width() || int(p.y) >= out.height()) return;
//         out.write(a.texture(0).read(int(p.x), int(p.y)) * a.constant<float>(0), int(p.x), int(p.y));
//     }
//     const KernelDescriptor kKernels[] = {{"halve", &perThread<&halve>}};
//
// Kernels that work on many pixels at once are written per row segment and turned into a tile
// function by perRow<>.
//
// A kernel that keeps threadgroup counters takes the Tile itself and declares the threadgroup
// memory it needs in its descriptor.
#ifndef TAVRILO_PLATFORM_GPU_KERNEL_H
#define TAVRILO_PLATFORM_GPU_KERNEL_H

#include "platform/gpu/kernel_types.h"
#include "platform/gpu/texture.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavrilo::gpu {

struct ThreadPosition {
    std::uint32_t x = 0, y = 0, z = 0;
};

struct BufferView {
    std::byte* data = nullptr;
    std::size_t length = 0;
};

// What a kernel sees of the encoder's bindings at its dispatch.
class Arguments {
public:
    Arguments() { textures_.fill(&cpu::Texture::empty()); }

    // The texture at index, or the empty texture (reads 0, ignores writes) when none is bound.
    cpu::Texture& texture(int index) const {
        return unsigned(index) < unsigned(kMaxTextureBindings) ? *textures_[index] : cpu::Texture::empty();
    }
    BufferView buffer(int index) const {
        return unsigned(index) < unsigned(kMaxBufferBindings) ? buffers_[index] : BufferView{};
    }
    // A parameter block: the bound bytes when there are at least sizeof(T) of them, else zeros.
    template <class T> const T& constant(int index) const {
        static_assert(sizeof(T) <= kMaxInlineBytes && alignof(T) <= 16);
        const BufferView view = buffer(index);
        if (view.data == nullptr || view.length < sizeof(T))
            return *reinterpret_cast<const T*>(kZeros.data());
        return *reinterpret_cast<const T*>(view.data);
    }
    // Elements of type T in the buffer at index; count() is 0 when nothing is bound.
    template <class T> std::size_t count(int index) const { return buffer(index).length / sizeof(T); }
    template <class T> T* elements(int index) const { return reinterpret_cast<T*>(buffer(index).data); }
    // A relaxed atomic add to the 32-bit unsigned element at index of a buffer; an element outside
    // the buffer is left alone.
    void atomicAdd(int bufferIndex, std::size_t element, std::uint32_t value) const {
        const BufferView view = buffer(bufferIndex);
        if (element >= view.length / 4) return;
        std::atomic_ref<std::uint32_t>(reinterpret_cast<std::uint32_t*>(view.data)[element])
            .fetch_add(value, std::memory_order_relaxed);
    }

    void setTexture(int index, cpu::Texture* texture) {
        textures_[index] = texture ? texture : &cpu::Texture::empty();
    }
    void setBuffer(int index, BufferView view) { buffers_[index] = view; }

private:
    alignas(16) static constexpr std::array<std::byte, kMaxInlineBytes> kZeros{};
    std::array<cpu::Texture*, kMaxTextureBindings> textures_;
    std::array<BufferView, kMaxBufferBindings> buffers_{};
};

// One threadgroup of a dispatch. Threads outside the grid do not exist: `size` is the part of the
// threadgroup inside it.
struct Tile {
    ThreadPosition origin;      // position of the tile's first thread in the grid
    Size3 size;                 // threads of the tile inside the grid
    ThreadPosition threadgroup; // the threadgroup's position in the grid of threadgroups
    Size3 grid;                 // threads of the whole dispatch
    Size3 threadsPerThreadgroup;
    std::byte* threadgroupMemory; // the kernel's threadgroup memory, 16-byte aligned, not cleared
    std::size_t threadgroupMemoryLength;
};

// The tile form of a per-thread kernel: runs Kernel once for every thread of the tile, in rows.
template <void (*Kernel)(const Arguments&, ThreadPosition)>
void perThread(const Arguments& arguments, const Tile& tile) {
    const std::uint32_t x1 = tile.origin.x + tile.size.width;
    const std::uint32_t y1 = tile.origin.y + tile.size.height;
    const std::uint32_t z1 = tile.origin.z + tile.size.depth;
    for (std::uint32_t z = tile.origin.z; z < z1; ++z)
        for (std::uint32_t y = tile.origin.y; y < y1; ++y)
            for (std::uint32_t x = tile.origin.x; x < x1; ++x)
                Kernel(arguments, ThreadPosition{x, y, z});
}

// A part of one row of a dispatch: `count` threads from (x, y, z) along x.
struct RowSegment {
    std::uint32_t x = 0, y = 0, z = 0, count = 0;
};

// The tile form of a row kernel: runs Kernel once for each row of the tile with the tile's part of
// that row. Kernels that process pixels in SIMD lanes are written this way; wide, short tiles suit
// them (the row is where their set-up is paid).
template <void (*Kernel)(const Arguments&, RowSegment)>
void perRow(const Arguments& arguments, const Tile& tile) {
    const std::uint32_t y1 = tile.origin.y + tile.size.height;
    const std::uint32_t z1 = tile.origin.z + tile.size.depth;
    for (std::uint32_t z = tile.origin.z; z < z1; ++z)
        for (std::uint32_t y = tile.origin.y; y < y1; ++y)
            Kernel(arguments, RowSegment{tile.origin.x, y, z, tile.size.width});
}

} // namespace tavrilo::gpu

#endif

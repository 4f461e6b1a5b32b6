// Plain memory of the CPU compute device: zero-filled at creation, read and written by the host and
// by kernels.
#ifndef TAVRILO_PLATFORM_GPU_BUFFER_H
#define TAVRILO_PLATFORM_GPU_BUFFER_H

#include "platform/gpu/compute.h"

#include <cstddef>
#include <memory>

namespace tavrilo::gpu::cpu {

class Buffer final : public gpu::Buffer {
public:
    explicit Buffer(std::size_t length);

private:
    std::unique_ptr<std::byte[]> bytes_;
};

} // namespace tavrilo::gpu::cpu

#endif

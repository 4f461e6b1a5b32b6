// Plain device memory: zero-filled at creation, read and written by the host and by kernels.
#ifndef TAVRILO_PLATFORM_GPU_BUFFER_H
#define TAVRILO_PLATFORM_GPU_BUFFER_H

#include <cstddef>
#include <memory>

namespace tavrilo::gpu {

class Buffer {
public:
    explicit Buffer(std::size_t length);
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    std::size_t length() const { return length_; }
    // 16-byte aligned.
    void* contents() const { return bytes_.get(); }

private:
    std::size_t length_;
    std::unique_ptr<std::byte[]> bytes_;
};

} // namespace tavrilo::gpu

#endif

// A device, a queue and a library of test kernels, and a way to run one command buffer.
#ifndef TAVRILO_TESTS_PLATFORM_GPU_SUPPORT_H
#define TAVRILO_TESTS_PLATFORM_GPU_SUPPORT_H

#include "platform/gpu/device.h"

#include <gtest/gtest.h>

#include <span>

namespace tavrilo::gpu::cpu::testing {

class GpuFixture : public ::testing::Test {
protected:
    // The device is created with the given thread count and no runner. ASSERT_TRUE only leaves
    // this helper, so callers should not assume the library exists.
    void makeDevice(std::span<const KernelDescriptor> kernels, unsigned threads = 4) {
        device = tavrilo::gpu::cpu::Device::create({threads, nullptr});
        queue = device->newCommandQueue();
        Error error;
        library = device->newCpuLibrary(kernels, &error);
        ASSERT_TRUE(library) << error.description;
    }
    // A bad name or pipeline is reported as a test failure, but the helper returns null rather
    // than stopping the test.
    std::shared_ptr<gpu::ComputePipelineState> pipeline(std::string_view name) {
        auto function = library->newFunction(name);
        EXPECT_TRUE(function) << name;
        if (!function) return nullptr;
        Error error;
        auto state = device->newComputePipelineState(*function, &error);
        EXPECT_TRUE(state) << error.description;
        return state;
    }
    template <class T> std::span<T> contents(const std::shared_ptr<gpu::Buffer>& buffer) {
        // The span's length is rounded down to whole Ts, so a 12-byte buffer read as float has 3
        // elements.
        return {static_cast<T*>(buffer->contents()), buffer->length() / sizeof(T)};
    }

    std::shared_ptr<Device> device;
    std::shared_ptr<gpu::CommandQueue> queue;
    std::shared_ptr<Library> library;
};

} // namespace tavrilo::gpu::cpu::testing

#endif

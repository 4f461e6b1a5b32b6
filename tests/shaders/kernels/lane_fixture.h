// The processor device with the kernel table's library, for tests of kernels in lanes: the lane
// instruction sets this machine runs (the scalar reference last), textures the kernels can read and
// write, and one dispatch in the frame loop's threadgroups. Each test ends on the automatic choice of
// instruction set.
#ifndef TAVRILO_TESTS_SHADERS_KERNELS_LANE_FIXTURE_H
#define TAVRILO_TESTS_SHADERS_KERNELS_LANE_FIXTURE_H

#include "platform/gpu/device.h"
#include "shaders/kernels/frame_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace tavrilo::test {

class LaneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        targets = qlet::kernels::laneTargets();
        reference = targets.back().bits;
        device = gpu::cpu::Device::create({4, nullptr});
        queue = device->newCommandQueue();
        gpu::Error error;
        library = device->newCpuLibrary(qlet::kernels::kernelTable(), &error);
        ASSERT_TRUE(library) << error.description;
    }
    void TearDown() override { qlet::kernels::useLaneTargets(0); }

    std::shared_ptr<gpu::cpu::Texture> texture(gpu::PixelFormat format, int width, int height) {
        auto descriptor = gpu::TextureDescriptor::texture2D(format, width, height);
        descriptor.usage = gpu::usageShaderRead | gpu::usageShaderWrite;
        return device->newCpuTexture(descriptor);
    }

    // One dispatch of a kernel over a grid, in the frame loop's threadgroups unless told others, waited for.
    void run(std::string_view kernel, gpu::Size3 grid,
             const std::function<void(gpu::ComputeCommandEncoder&)>& bind,
             gpu::Size3 threadgroup = qlet::kernels::kFrameThreadgroup) {
        gpu::Error error;
        auto function = library->newFunction(kernel);
        ASSERT_TRUE(function) << kernel;
        auto state = device->newComputePipelineState(*function, &error);
        ASSERT_TRUE(state) << error.description;
        auto commands = queue->commandBuffer();
        auto& encoder = commands->computeCommandEncoder();
        encoder.setComputePipelineState(state);
        bind(encoder);
        encoder.dispatchThreads(grid, threadgroup);
        encoder.endEncoding();
        commands->commit();
        commands->waitUntilCompleted();
        ASSERT_EQ(commands->status(), gpu::CommandBufferStatus::completed) << commands->error();
    }

    std::vector<qlet::kernels::LaneTarget> targets;
    std::int64_t reference = 0; // the scalar reference's bits
    std::shared_ptr<gpu::cpu::Device> device;
    std::shared_ptr<gpu::CommandQueue> queue;
    std::shared_ptr<gpu::cpu::Library> library;
};

} // namespace tavrilo::test

#endif

// A frame's dispatches allocate nothing once the queue has warmed up: recording reuses the
// vectors of an earlier command buffer and running a dispatch needs no memory of its own.
#include "gpu_test_support.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tavrilo::gpu::cpu {
namespace {

void touch(const Arguments& a, ThreadPosition p) {
    a.texture(0).write(qls::float4(a.constant<float>(0)), int(p.x), int(p.y));
    a.atomicAdd(1, 0, 1);
}

const KernelDescriptor kKernels[] = {{"touch", &perThread<&touch>}};

class Allocation : public testing::GpuFixture {
protected:
    void SetUp() override { makeDevice(kKernels); }

    // Allocations made while recording `dispatches` dispatches and while running them.
    std::pair<long, long> frame(int dispatches) {
        auto commands = queue->commandBuffer();
        const long before = gAllocations.load();
        auto& encoder = commands->computeCommandEncoder();
        encoder.setComputePipelineState(touchPipeline);
        encoder.setTexture(texture, 0);
        encoder.setBuffer(counter, 0, 1);
        for (int i = 0; i < dispatches; ++i) {
            const float value = float(i);
            encoder.setBytes(&value, sizeof value, 0);
            encoder.dispatchThreads(Size3{70, 40, 1}, Size3{16, 16, 1});
        }
        encoder.endEncoding();
        const long recorded = gAllocations.load();
        commands->commit();
        commands->waitUntilCompleted();
        const long ran = gAllocations.load();
        // The completion thread hands the recording back to the queue before it lets go of the
        // buffer: once the buffer is gone, the next frame finds the recording waiting.
        std::weak_ptr<gpu::CommandBuffer> handedBack = commands;
        commands.reset();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!handedBack.expired() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(handedBack.expired()) << "the completion thread kept the buffer";
        return {recorded - before, ran - recorded};
    }

    std::shared_ptr<gpu::ComputePipelineState> touchPipeline;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<gpu::Buffer> counter;
};

TEST_F(Allocation, RecordingAndRunningDispatchesAllocateNothingOnceWarm) {
    touchPipeline = pipeline("touch");
    texture = device->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::rgba16Float, 70, 40));
    counter = device->newBuffer(4);
    for (int i = 0; i < 3; ++i)
        frame(20); // warm-up
    bool quiet = false;
    for (int attempt = 0; attempt < 20 && !quiet; ++attempt) {
        const auto [recordedOne, ranOne] = frame(1);
        const auto [recordedMany, ranMany] = frame(20);
        quiet = recordedOne == 0 && recordedMany == 0 && ranMany == ranOne;
    }
    EXPECT_TRUE(quiet);
    EXPECT_GT(*static_cast<std::uint32_t*>(counter->contents()), 0u);
}

} // namespace
} // namespace tavrilo::gpu::cpu

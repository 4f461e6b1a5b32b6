#include "backends/gpu/device_self_test.h"

#include "platform/gpu/device.h"
#include "qls_frame.h"
#include "shaders/kernels/frame_kernels.h"

#include <cstdlib>
#include <future>
#include <vector>

namespace qlet::gpu {

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 16;

using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::TextureDescriptor;

struct TestFrame {
    std::vector<std::uint8_t> luma, chroma;
    qls::CameraFrameParams params{};
};

// Luma sweeps along x, the two chroma channels along x and y, each over all 256 codes.
TestFrame testFrame() {
    TestFrame f;
    f.luma.resize(std::size_t(kWidth) * kHeight);
    f.chroma.resize(std::size_t(kWidth) * kHeight / 2);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            f.luma[std::size_t(y) * kWidth + x] = std::uint8_t((x * 4 + y * 67) % 256);
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            f.chroma[(std::size_t(y) * kWidth / 2 + x) * 2] = std::uint8_t((x * 8 + y * 29) % 256);
            f.chroma[(std::size_t(y) * kWidth / 2 + x) * 2 + 1] = std::uint8_t((y * 32 + x * 13) % 256);
        }
    f.params.ycbcrRange = qls::float4(16.0f / 255.0f, 219.0f / 255.0f, 128.0f / 255.0f, 224.0f / 255.0f);
    f.params.kr = qls::kBt709Kr;
    f.params.kb = qls::kBt709Kb;
    f.params.transfer = qls::kTransferBt709;
    f.params.dither = 1;
    f.params.frame = 1;
    return f;
}

// The frame graded by `grade` on `device` into BGRA bytes; false with `why` when it cannot be.
bool gradeOn(Device& device, const std::shared_ptr<ComputePipeline>& grade, const TestFrame& frame,
             const qls::PipelineUniforms& uniforms, std::vector<std::uint8_t>& bgra, std::string& why) {
    auto luma = device.newTexture(TextureDescriptor::texture2D(PixelFormat::r8Unorm, kWidth, kHeight));
    auto chroma =
        device.newTexture(TextureDescriptor::texture2D(PixelFormat::rg8Unorm, kWidth / 2, kHeight / 2));
    auto output = device.newTexture(TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, kWidth, kHeight));
    if (!grade || !luma || !chroma || !output ||
        !luma->replaceRegion({0, 0, 0, kWidth, kHeight, 1}, 0, frame.luma.data(), kWidth) ||
        !chroma->replaceRegion({0, 0, 0, kWidth / 2, kHeight / 2, 1}, 0, frame.chroma.data(), kWidth)) {
        why = "the device cannot hold the test frame";
        return false;
    }
    auto queue = device.newCommandQueue();
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(grade);
    encoder.setTexture(luma, 0);
    encoder.setTexture(chroma, 1);
    encoder.setTexture(output, 2);
    encoder.setBytes(&uniforms, sizeof uniforms, 0);
    encoder.setBytes(&frame.params, sizeof frame.params, 1);
    encoder.dispatchThreads({kWidth, kHeight, 1}, qlet::kernels::kFrameThreadgroup);
    encoder.endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    if (commands->status() != tavrilo::gpu::CommandBufferStatus::completed) {
        why = "the test frame failed: " + commands->error();
        return false;
    }
    bgra.resize(std::size_t(kWidth) * kHeight * 4);
    if (!output->getBytes(bgra.data(), std::size_t(kWidth) * 4, {0, 0, 0, kWidth, kHeight, 1}, 0)) {
        why = "the test frame cannot be read back";
        return false;
    }
    return true;
}

} // namespace

bool selfTest(const std::shared_ptr<Device>& device,
              const std::shared_ptr<ComputePipeline>& processCameraFrame,
              const qls::PipelineUniforms& uniforms, std::string& why) {
    if (!device || !processCameraFrame) {
        why = "no device or no pipeline";
        return false;
    }
    const TestFrame frame = testFrame();
    // The reference is graded beside the device's frame, whose first dispatch may still wait for the
    // driver to make the grade pipeline.
    std::vector<std::uint8_t> expected, got;
    auto reference = std::async(std::launch::async, [&] {
        std::shared_ptr<Device> cpu = tavrilo::gpu::cpu::Device::create({1, nullptr});
        std::string error;
        auto library = createPipelineLibrary(cpu, {qlet::kernels::kernelTable(), {}}, error);
        return gradeOn(*cpu, createComputePipeline(cpu, library, "processCameraFrame", error), frame,
                       uniforms, expected, error);
    });
    const bool graded = gradeOn(*device, processCameraFrame, frame, uniforms, got, why);
    if (!reference.get()) {
        why = "the CPU device cannot grade the test frame";
        return false;
    }
    if (!graded) return false;
    int worst = 0;
    std::size_t off = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int d = std::abs(int(expected[i]) - int(got[i]));
        worst = std::max(worst, d);
        if (d > 0) ++off;
    }
    if (worst > 1 || double(off) > 0.001 * double(expected.size()) + 0.5) {
        why = "the test frame differs from the processor's by up to " + std::to_string(worst) + " codes in " +
              std::to_string(off) + " of " + std::to_string(expected.size()) + " channels";
        return false;
    }
    return true;
}

} // namespace qlet::gpu

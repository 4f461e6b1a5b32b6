#include "backends/gpu/device_self_test.h"

#include "platform/gpu/device.h"
#include "qls_frame.h"
#include "shaders/kernels/frame_kernels.h"

#include <cstdlib>
#include <vector>

namespace qlet::gpu {

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 16;

} // namespace

bool selfTest(const std::shared_ptr<Device>& device,
              const std::shared_ptr<ComputePipeline>& processCameraFrame,
              const qls::PipelineUniforms& uniforms, std::string& why) {
    using tavrilo::gpu::PixelFormat;
    using tavrilo::gpu::TextureDescriptor;
    if (!device || !processCameraFrame) {
        why = "no device or no pipeline";
        return false;
    }
    // Luma sweeps along x, the two chroma channels along x and y, each over all 256 codes.
    std::vector<std::uint8_t> luma(std::size_t(kWidth) * kHeight), chroma(std::size_t(kWidth) * kHeight / 2);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            luma[std::size_t(y) * kWidth + x] = std::uint8_t((x * 4 + y * 67) % 256);
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            chroma[(std::size_t(y) * kWidth / 2 + x) * 2] = std::uint8_t((x * 8 + y * 29) % 256);
            chroma[(std::size_t(y) * kWidth / 2 + x) * 2 + 1] = std::uint8_t((y * 32 + x * 13) % 256);
        }
    qls::CameraFrameParams params{};
    params.ycbcrRange = qls::float4(16.0f / 255.0f, 219.0f / 255.0f, 128.0f / 255.0f, 224.0f / 255.0f);
    params.kr = qls::kBt709Kr;
    params.kb = qls::kBt709Kb;
    params.transfer = qls::kTransferBt709;
    params.dither = 1;
    params.frame = 1;
    const std::size_t frameBytes = std::size_t(kWidth) * kHeight * 4;

    // The CPU device's frame.
    std::vector<std::uint8_t> expected(frameBytes);
    {
        std::shared_ptr<Device> cpu = tavrilo::gpu::cpu::Device::create({1, nullptr});
        std::string error;
        auto library = createPipelineLibrary(cpu, {qlet::kernels::kernelTable(), {}}, error);
        auto pipeline = createComputePipeline(cpu, library, "processCameraFrame", error);
        auto lumaTexture =
            cpu->newTexture(TextureDescriptor::texture2D(PixelFormat::r8Unorm, kWidth, kHeight));
        auto chromaTexture =
            cpu->newTexture(TextureDescriptor::texture2D(PixelFormat::rg8Unorm, kWidth / 2, kHeight / 2));
        auto output = cpu->newTexture(TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, kWidth, kHeight));
        if (!pipeline || !lumaTexture || !chromaTexture || !output) {
            why = "the CPU device cannot grade the test frame";
            return false;
        }
        lumaTexture->replaceRegion({0, 0, 0, kWidth, kHeight, 1}, 0, luma.data(), kWidth);
        chromaTexture->replaceRegion({0, 0, 0, kWidth / 2, kHeight / 2, 1}, 0, chroma.data(), kWidth);
        auto queue = cpu->newCommandQueue();
        auto commands = queue->commandBuffer();
        auto& encoder = commands->computeCommandEncoder();
        encoder.setComputePipelineState(pipeline);
        encoder.setTexture(lumaTexture, 0);
        encoder.setTexture(chromaTexture, 1);
        encoder.setTexture(output, 2);
        encoder.setBytes(&uniforms, sizeof uniforms, 0);
        encoder.setBytes(&params, sizeof params, 1);
        encoder.dispatchThreads({kWidth, kHeight, 1}, qlet::kernels::kFrameThreadgroup);
        encoder.endEncoding();
        commands->commit();
        commands->waitUntilCompleted();
        output->getBytes(expected.data(), std::size_t(kWidth) * 4, {0, 0, 0, kWidth, kHeight, 1}, 0);
    }

    // The device's.
    std::vector<std::uint8_t> got(frameBytes);
    auto lumaTexture =
        device->newTexture(TextureDescriptor::texture2D(PixelFormat::r8Unorm, kWidth, kHeight));
    auto chromaTexture =
        device->newTexture(TextureDescriptor::texture2D(PixelFormat::rg8Unorm, kWidth / 2, kHeight / 2));
    auto output = device->newTexture(TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, kWidth, kHeight));
    if (!lumaTexture || !chromaTexture || !output ||
        !lumaTexture->replaceRegion({0, 0, 0, kWidth, kHeight, 1}, 0, luma.data(), kWidth) ||
        !chromaTexture->replaceRegion({0, 0, 0, kWidth / 2, kHeight / 2, 1}, 0, chroma.data(), kWidth)) {
        why = "the device cannot hold the test frame";
        return false;
    }
    auto queue = device->newCommandQueue();
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(processCameraFrame);
    encoder.setTexture(lumaTexture, 0);
    encoder.setTexture(chromaTexture, 1);
    encoder.setTexture(output, 2);
    encoder.setBytes(&uniforms, sizeof uniforms, 0);
    encoder.setBytes(&params, sizeof params, 1);
    encoder.dispatchThreads({kWidth, kHeight, 1}, qlet::kernels::kFrameThreadgroup);
    encoder.endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    if (commands->status() != tavrilo::gpu::CommandBufferStatus::completed) {
        why = "the test frame failed: " + commands->error();
        return false;
    }
    if (!output->getBytes(got.data(), std::size_t(kWidth) * 4, {0, 0, 0, kWidth, kHeight, 1}, 0)) {
        why = "the test frame cannot be read back";
        return false;
    }
    int worst = 0;
    std::size_t off = 0;
    for (std::size_t i = 0; i < frameBytes; ++i) {
        const int d = std::abs(int(expected[i]) - int(got[i]));
        worst = std::max(worst, d);
        if (d > 0) ++off;
    }
    if (worst > 1 || double(off) > 0.001 * double(frameBytes) + 0.5) {
        why = "the test frame differs from the processor's by up to " + std::to_string(worst) + " codes in " +
              std::to_string(off) + " of " + std::to_string(frameBytes) + " channels";
        return false;
    }
    return true;
}

} // namespace qlet::gpu

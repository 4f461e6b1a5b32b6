/*
 * Checks a device's frame-grading pipeline against a scalar reference kernel. One synthetic 64x32
 * frame is built, with sweeping Y'CbCr planes, smooth side fields, a mask, a five-level texture
 * layer and a 5x5x5 LUT. It is graded on the device and on a CPU device at the same time, and the
 * two BGRA results are compared byte by byte. Only the device grading heeds the stop token. The
 * test passes when no channel differs by more than one code and at most 0.1% of channels differ,
 * plus half a channel of slack.
 */
#include "backends/gpu/device_self_test.h"

#include "core/pipeline/every_stage_look.h"
#include "core/pipeline/texture.h"
#include "platform/gpu/device.h"
#include "platform/gpu/pixel_format.h"
#include "qls_frame.h"
#include "qls_makeup.h"
#include "shaders/kernels/frame_kernels.h"

#include <cmath>
#include <cstdlib>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace qlet::gpu {

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 32;
constexpr int kFieldSide = 16; // the side fields, the skin mask and the texture layer
constexpr int kLutSize = 5;

using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::Region;
using tavrilo::gpu::TextureDescriptor;
using tavrilo::text::Message;
namespace grade = qlet::kernels::grade;

// A picture of `width` x `height` texels of `channels` values each, from `value(x, y, channel)` in
// 0..1: as 8-bit codes, or as half floats when `half`.
template <typename Value>
std::vector<std::uint8_t> pictureOf(int width, int height, int channels, bool half, Value value) {
    // Half floats take two bytes per value, and 8-bit codes take one.
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * std::size_t(channels) *
                                    (half ? 2 : 1));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                const std::size_t at =
                    (std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(channels) +
                    std::size_t(c);
                const float v = value(x, y, c);
                if (half) {
                    const std::uint16_t h = tavrilo::gpu::floatToHalf(v);
                    // Each half float is stored low byte first.
                    bytes[at * 2] = std::uint8_t(h & 0xff);
                    bytes[at * 2 + 1] = std::uint8_t(h >> 8);
                } else {
                    // Values are clamped to 0..1 and rounded to the nearest code, so 0.5 becomes
                    // lround(127.5) = 128.
                    bytes[at] = std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
                }
            }
    return bytes;
}

struct TestFrame {
    std::vector<std::uint8_t> luma, chroma;
    qls::CameraFrameParams params{};
    qls::PipelineUniforms uniforms{};
    qls::MakeupShape makeup{};
    qls::TextureOverlay overlay{};
    std::vector<std::uint8_t> field;              // RGBA half floats, for every side field
    std::vector<std::uint8_t> mask;               // RGBA codes
    std::vector<std::vector<std::uint8_t>> layer; // RGBA codes, level by level
    std::vector<std::uint8_t> lut;                // RGBA half floats, red fastest
};

TestFrame testFrame() {
    TestFrame f;
    // Luma sweeps along x, the two chroma channels along x and y, each over all 256 codes.
    f.luma.resize(std::size_t(kWidth) * kHeight);
    // Chroma is half width and half height with two bytes per texel: 32 x 16 x 2 = 1024 bytes,
    // which equals kWidth * kHeight / 2.
    f.chroma.resize(std::size_t(kWidth) * kHeight / 2);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            f.luma[std::size_t(y) * kWidth + x] = std::uint8_t((x * 4 + y * 67) % 256);
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            // Cb goes in the even bytes and Cr in the odd ones, matching the rg8 texture made in
            // gradeOn.
            f.chroma[(std::size_t(y) * kWidth / 2 + x) * 2] = std::uint8_t((x * 8 + y * 29) % 256);
            f.chroma[(std::size_t(y) * kWidth / 2 + x) * 2 + 1] = std::uint8_t((y * 32 + x * 13) % 256);
        }
    // Set directly rather than through frameDecoding, so the test does not depend on any buffer's
    // colour attachments.
    f.params.ycbcrRange = qls::float4(16.0f / 255.0f, 219.0f / 255.0f, 128.0f / 255.0f, 224.0f / 255.0f);
    f.params.kr = qls::kBt709Kr;
    f.params.kb = qls::kBt709Kb;
    f.params.transfer = qls::kTransferBt709;
    f.params.dither = 1;
    f.params.frame = 1;

    // Starts from the uniforms of everyStageLookSettings, then sets the LUT amount and size to
    // match the 5-cube built below.
    f.uniforms = qlet::pipeline::uniformsOfSettings(qlet::pipeline::everyStageLookSettings());
    f.uniforms.lutAmount = 0.6f;
    f.uniforms.lutSize = float(kLutSize);
    f.overlay = qlet::pipeline::makeTextureOverlay(kFieldSide, kFieldSide, kWidth, kHeight, true, 1, 60, 50);

    // Smooth fields and masks that vary over the frame, so every pixel reads a different mix.
    f.field = pictureOf(kFieldSide, kFieldSide, 4, true, [](int x, int y, int c) {
        return 0.25f + 0.5f * std::sin(0.4f * float(x + 2 * c) + 0.3f * float(y));
    });
    f.mask = pictureOf(kFieldSide, kFieldSide, 4, false,
                       [](int x, int y, int c) { return float((x * 17 + y * 5 + c * 64) % 256) / 255.0f; });
    // Sides 16, 8, 4, 2 and 1 give one picture per mip level, five levels down to 1x1.
    for (int side = kFieldSide; side >= 1; side /= 2)
        f.layer.push_back(pictureOf(side, side, 4, false, [side](int x, int y, int c) {
            return float((x * 53 + y * 91 + c * 40 + side * 7) % 256) / 255.0f;
        }));
    // The picture is 25 texels wide and 5 high. xz % 5 gives r, y gives g, and xz / 5 gives b,
    // each in steps of 0.25, and alpha is 1.
    f.lut = pictureOf(kLutSize * kLutSize, kLutSize, 4, true, [](int xz, int y, int c) {
        const float r = float(xz % kLutSize) / float(kLutSize - 1), g = float(y) / float(kLutSize - 1),
                    b = float(xz / kLutSize) / float(kLutSize - 1);
        const float v[4] = {0.9f * r + 0.1f * b, g * g, 0.2f + 0.7f * b, 1.0f};
        return v[c];
    });
    return f;
}

// The frame graded by `grade` on `device` into BGRA bytes; false with `why` when it cannot be.
bool gradeOn(Device& device, const std::shared_ptr<ComputePipeline>& grade, const TestFrame& frame,
             std::vector<std::uint8_t>& bgra, Message& why, const std::stop_token& stop = {}) {
    // Sets why only when a stop has been requested, and reports whether one was.
    const auto stopped = [&] {
        if (stop.stop_requested()) why = Message(kSelfTestStopped);
        return stop.stop_requested();
    };
    const auto made = [&](const TextureDescriptor& descriptor, const std::vector<std::uint8_t>& bytes,
                          std::size_t row, int level = 0,
                          std::shared_ptr<tavrilo::gpu::Texture> into = nullptr) {
        // Level 0 makes a new texture; each later level passes the same texture back in to fill
        // its mip level.
        if (!into) into = device.newTexture(descriptor);
        // A level's side halves per level but never drops below 1, so level 4 of a 16-texel side
        // is 1.
        const int w = std::max(1, descriptor.width >> level), h = std::max(1, descriptor.height >> level);
        if (into && !into->replaceRegion({0, 0, 0, w, h, descriptor.depth}, level, bytes.data(), row,
                                         row * std::size_t(h)))
            into = nullptr;
        return into;
    };
    auto luma = made(TextureDescriptor::texture2D(PixelFormat::r8Unorm, kWidth, kHeight), frame.luma, kWidth);
    // Each row is kWidth bytes: 32 rg8 texels of 2 bytes each.
    auto chroma = made(TextureDescriptor::texture2D(PixelFormat::rg8Unorm, kWidth / 2, kHeight / 2),
                       frame.chroma, kWidth);
    // Each row is 16 texels x 4 channels x 2 bytes = 128 bytes.
    auto field = made(TextureDescriptor::texture2D(PixelFormat::rgba16Float, kFieldSide, kFieldSide),
                      frame.field, kFieldSide * 8);
    auto mask = made(TextureDescriptor::texture2D(PixelFormat::rgba8Unorm, kFieldSide, kFieldSide),
                     frame.mask, kFieldSide * 4);
    const auto layerDescriptor =
        TextureDescriptor::texture2D(PixelFormat::rgba8Unorm, kFieldSide, kFieldSide, true);
    std::shared_ptr<tavrilo::gpu::Texture> layer;
    for (std::size_t level = 0; level < frame.layer.size(); ++level) {
        layer = made(layerDescriptor, frame.layer[level], std::size_t(std::max(1, kFieldSide >> level)) * 4,
                     int(level), level == 0 ? nullptr : layer);
        if (!layer) break;
    }
    // Rows of 5 texels x 8 bytes, and each 3D slice is 40 x 5 = 200 bytes.
    auto lut = made(TextureDescriptor::texture3D(PixelFormat::rgba16Float, kLutSize, kLutSize, kLutSize),
                    frame.lut, kLutSize * 8);
    auto output = device.newTexture(TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, kWidth, kHeight));
    // A null grade also covers a reference pipeline that could not be made, because selfTest
    // passes whatever createComputePipeline returned.
    if (!grade || !luma || !chroma || !field || !mask || !layer || !lut || !output) {
        why = Message(QT_TRANSLATE_NOOP("Message", "the device cannot hold the test frame"));
        return false;
    }
    if (stopped()) return false;
    // Each call uses its own queue, so the wait below covers only this test's work.
    auto queue = device.newCommandQueue();
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(grade);
    encoder.setTexture(luma, grade::kLumaTexture);
    encoder.setTexture(chroma, grade::kChromaTexture);
    encoder.setTexture(output, grade::kOutputTexture);
    encoder.setTexture(mask, grade::kMaskTexture);
    // One field texture stands in for all six side inputs.
    for (int fieldIndex : {grade::kBloomTexture, grade::kHalationTexture, grade::kProtectionTexture,
                           grade::kCleanTexture, grade::kRecoveryTexture, grade::kDetailTexture})
        encoder.setTexture(field, fieldIndex);
    encoder.setTexture(layer, grade::kLayerTexture);
    encoder.setTexture(lut, grade::kCreativeLutTexture);
    // The same LUT is bound both as the creative LUT and as the input LUT.
    encoder.setTexture(lut, grade::kInputLutTexture);
    encoder.setBytes(&frame.uniforms, sizeof frame.uniforms, grade::kUniformsBuffer);
    encoder.setBytes(&frame.params, sizeof frame.params, grade::kFrameBuffer);
    encoder.setBytes(&frame.makeup, sizeof frame.makeup, grade::kMakeupBuffer);
    encoder.setBytes(&frame.overlay, sizeof frame.overlay, grade::kOverlayBuffer);
    encoder.dispatchThreads({kWidth, kHeight, 1}, qlet::kernels::kFrameThreadgroup);
    encoder.endEncoding();
    commands->commit();
    // Blocks until the device finishes. The stop token is checked only before and after this wait,
    // not during it.
    commands->waitUntilCompleted();
    if (commands->status() != tavrilo::gpu::CommandBufferStatus::completed) {
        why = Message(QT_TRANSLATE_NOOP("Message", "the test frame failed: %1"),
                      tavrilo::text::name(commands->error()));
        return false;
    }
    if (stopped()) return false;
    // 64 x 32 x 4 = 8192 bytes, read back with rows of 256 bytes.
    bgra.resize(std::size_t(kWidth) * kHeight * 4);
    if (!output->getBytes(bgra.data(), std::size_t(kWidth) * 4, {0, 0, 0, kWidth, kHeight, 1}, 0)) {
        why = Message(QT_TRANSLATE_NOOP("Message", "the test frame cannot be read back"));
        return false;
    }
    return true;
}

} // namespace

bool selfTest(const std::shared_ptr<Device>& device,
              const std::shared_ptr<ComputePipeline>& processCameraFrame, Message& why,
              const std::stop_token& stop) {
    if (!device || !processCameraFrame) {
        why = Message(QT_TRANSLATE_NOOP("Message", "no device or no pipeline"));
        return false;
    }
    if (stop.stop_requested()) {
        why = Message(kSelfTestStopped);
        return false;
    }
    const TestFrame frame = testFrame();
    // The reference is graded beside the device's frame, whose first dispatch may still wait for the
    // driver to make the grade pipeline.
    std::vector<std::uint8_t> expected, got;
    // The reference grading runs on a CPU device in parallel and captures frame and expected by
    // reference. reference.get() below waits for it before expected is read and before any return.
    auto reference = std::async(std::launch::async, [&] {
        std::shared_ptr<Device> cpu = tavrilo::gpu::cpu::Device::create({1, nullptr});
        const tavrilo::gpu::KernelDescriptor scalar[] = {qlet::kernels::referenceGradeKernel()};
        tavrilo::text::Message unmade; // a reference that cannot be made fails below, whatever the reason
        auto library = createPipelineLibrary(cpu, {scalar, {}}, unmade);
        Message error;
        return gradeOn(*cpu, createComputePipeline(cpu, library, "processCameraFrame", unmade), frame,
                       expected, error);
    });
    // Only the device grading gets the stop token; the reference always runs to its end.
    const bool graded = gradeOn(*device, processCameraFrame, frame, got, why, stop);
    // The reference is checked first, so when both gradings fail its message replaces the device's
    // reason.
    if (!reference.get()) {
        why = Message(QT_TRANSLATE_NOOP("Message", "the processor cannot grade the test frame"));
        return false;
    }
    if (!graded) return false;
    int worst = 0;
    std::size_t off = 0;
    // This is reached only when both gradings succeeded, so expected and got each hold 8192 bytes.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int d = std::abs(int(expected[i]) - int(got[i]));
        worst = std::max(worst, d);
        if (d > 0) ++off;
    }
    // For example, 8192 channels allow 0.001 x 8192 + 0.5 = 8.69, so up to 8 channels may differ
    // by one code. A ninth differing channel, or any difference of two codes, fails the test.
    if (worst > 1 || double(off) > 0.001 * double(expected.size()) + 0.5) {
        why = Message(QT_TRANSLATE_NOOP("Message", "the test frame differs from the processor's by up to %1 "
                                                   "codes in %2 of %3 channels"),
                      tavrilo::text::number(worst), tavrilo::text::number(static_cast<long long>(off)),
                      tavrilo::text::number(static_cast<long long>(expected.size())));
        return false;
    }
    return true;
}

} // namespace qlet::gpu

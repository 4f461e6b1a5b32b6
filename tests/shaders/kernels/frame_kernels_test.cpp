/*
 * Checks the kernels of qlet::kernels::kernelTable() by running them on a CPU-backed device and
 * comparing what they write with values worked out on the host, mostly in double. The FrameKernels
 * fixture makes a device, a command queue and a library from the kernel table in SetUp. pipeline()
 * resolves a kernel by name, texture() makes textures that can be both read and written, and run()
 * encodes one dispatch, commits it and waits, so results can be read as soon as it returns.
 * Derived fixtures add parameters (decode formats, compare splits, framings) or build camera
 * planes and bind the grade kernels' slots. Tests that switch lane targets with useLaneTargets set
 * them back to 0 before they end.
 */
#include "shaders/kernels/frame_kernels.h"

#include "core/colorscience/colorscience.h"
#include "core/pipeline/composition.h"
#include "core/pipeline/uniforms.h"
#include "platform/gpu/device.h"
#include "qls_composition.h"
#include "qls_frame.h"
#include "qls_makeup.h"
#include "qls_pipeline.h"
#include "qls_scope.h"
#include "qls_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using qls::float2;
using qls::float3;
using qls::float4;
using tavrilo::gpu::Buffer;
using tavrilo::gpu::CommandBufferStatus;
using tavrilo::gpu::ComputeCommandEncoder;
using tavrilo::gpu::Device;
using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::Region;
using tavrilo::gpu::Size3;
using tavrilo::gpu::TextureDescriptor;
using tavrilo::gpu::cpu::Texture;
namespace grade = qlet::kernels::grade;

// Each test gets a fresh device, queue and library, and every helper below goes through these
// three members.
class FrameKernels : public ::testing::Test {
protected:
    void SetUp() override {
        device = tavrilo::gpu::cpu::Device::create({4, nullptr});
        queue = device->newCommandQueue();
        tavrilo::gpu::Error error;
        // Builds the library from the table of kernels. A null library fails SetUp with the
        // error's description, and gtest then skips the test body.
        library = device->newCpuLibrary(qlet::kernels::kernelTable(), &error);
        ASSERT_TRUE(library) << error.description;
    }

    // Returns nullptr when the library has no function of that name, which is how the table test
    // checks that a kernel exists. The error from building the pipeline state is not reported
    // here.
    std::shared_ptr<tavrilo::gpu::ComputePipelineState> pipeline(std::string_view kernel) {
        auto function = library->newFunction(kernel);
        if (!function) return nullptr;
        tavrilo::gpu::Error error;
        return device->newComputePipelineState(*function, &error);
    }

    // Read and write usage together, so one texture can be a kernel's output in one dispatch and
    // another kernel's input in the next, as the staged frame is.
    std::shared_ptr<Texture> texture(PixelFormat format, int width, int height) {
        auto descriptor = TextureDescriptor::texture2D(format, width, height);
        descriptor.usage = tavrilo::gpu::usageShaderRead | tavrilo::gpu::usageShaderWrite;
        return device->newCpuTexture(descriptor);
    }

    // One dispatch of a kernel over a grid, with its bindings set by `bind`.
    void run(std::string_view kernel, Size3 grid, const std::function<void(ComputeCommandEncoder&)>& bind) {
        // A missing kernel or a failed command buffer ends with a fatal assertion. In a helper
        // that returns only from run, so the calling test goes on and its later checks see
        // whatever the output holds.
        auto state = pipeline(kernel);
        ASSERT_TRUE(state) << kernel;
        auto commands = queue->commandBuffer();
        auto& encoder = commands->computeCommandEncoder();
        encoder.setComputePipelineState(state);
        bind(encoder);
        // Threadgroups are 16 x 16; the grid is the exact pixel or element count, which for most
        // tests here is not a multiple of 16.
        encoder.dispatchThreads(grid, Size3{16, 16, 1});
        encoder.endEncoding();
        commands->commit();
        // Blocks until the device finishes, so callers may read textures and buffer contents as
        // soon as run returns.
        commands->waitUntilCompleted();
        ASSERT_EQ(commands->status(), CommandBufferStatus::completed) << commands->error();
    }

    // Set in SetUp and kept for the whole test; derived fixtures use them directly for buffers and
    // 3D textures.
    std::shared_ptr<tavrilo::gpu::cpu::Device> device;
    std::shared_ptr<tavrilo::gpu::CommandQueue> queue;
    std::shared_ptr<tavrilo::gpu::cpu::Library> library;
};

// The 8-bit codes of an output texel.
struct Codes {
    int r, g, b, a;
};
Codes codesAt(const Texture& t, int x, int y) {
    const float4 v = t.read(x, y);
    return {int(std::lround(v.x * 255.0f)), int(std::lround(v.y * 255.0f)), int(std::lround(v.z * 255.0f)),
            int(std::lround(v.w * 255.0f))};
}

// The uniforms of a default style and scene correction. The decode test asserts that they carry
// kPipelineIdentity, and several tests use them to expect their input back unchanged.
qls::PipelineUniforms newStyle() {
    return qlet::pipeline::buildUniforms(qlet::style::Style{}, qlet::style::SceneCorrection{});
}

// Checks that the library holds exactly these kernels: the count must equal 11 + 10 + 20 + 2 = 43,
// and every listed name must build a pipeline, so with distinct names there is no room for an
// unlisted kernel.
TEST_F(FrameKernels, TableHoldsEveryKernelOfTheSource) {
    const char* names[] = {"processCameraFrame",  "cameraToStaged",      "processStagedFrame",
                           "previewOverlay",      "ditherToOutput",      "composeFrame",
                           "linearForSrgbClient", "processLinearBuffer", "renderSrgbImage",
                           "textureOverlayImage", "applyMakeupBuffer"};
    const char* depthOfField[] = {"dofHalf",    "dofMoments",  "dofBox",    "dofCoefficients",
                                  "dofCocFull", "dofErode",    "dofSource", "dofDownsample",
                                  "dofGather",  "dofComposite"};
    const char* glow[] = {"glowPrefilterImage",
                          "glowPrefilterCamera",
                          "glowPrefilterStaged",
                          "glowBlur",
                          "protectionPrefilterCamera",
                          "protectionPrefilterStaged",
                          "protectionPrefilterImage",
                          "cleanPrefilterCamera",
                          "cleanPrefilterStaged",
                          "cleanPrefilterImage",
                          "recoveryPrefilterCamera",
                          "recoveryPrefilterStaged",
                          "recoveryPrefilterImage",
                          "detailPrefilterCamera",
                          "detailPrefilterStaged",
                          "skinPrefilterCamera",
                          "glowRecoveryPrefilterCamera",
                          "denoiseLuma",
                          "denoiseChroma",
                          "denoiseChromaBlur"};
    const char* motion[] = {"motionLuma", "motionBlur"};
    EXPECT_EQ(library->functionNames().size(),
              std::size(names) + std::size(depthOfField) + std::size(glow) + std::size(motion));
    for (const char* name : motion)
        EXPECT_TRUE(pipeline(name)) << name;
    for (const char* name : glow) {
        EXPECT_TRUE(pipeline(name)) << name;
    }
    for (const char* name : names) {
        EXPECT_TRUE(pipeline(name)) << name;
    }
    for (const char* name : depthOfField) {
        EXPECT_TRUE(pipeline(name)) << name;
    }
}

// ---- processLinearBuffer ----

// The reference kernels give the shared function's bits; the lane kernels are compared with the
// reference in frame_kernels_lanes_test.
TEST_F(FrameKernels, LinearBufferGivesTheSameBitsAsTheSharedFunction) {
    // Selects the last lane target for the length of this test and returns to target 0 in the
    // destructor, which also runs when an assertion leaves the test early, so later tests do not
    // run on this target.
    struct Reference {
        Reference() { qlet::kernels::useLaneTargets(qlet::kernels::laneTargets().back().bits); }
        ~Reference() { qlet::kernels::useLaneTargets(0); }
    } reference;
    // Several non-default controls, so the comparison covers more than the identity path.
    qlet::style::Style style;
    style.contrast = 40;
    style.saturation = -30;
    style.vignette.amount = -50;
    style.toning.shadowsAmount = 40;
    style.toning.shadowsHue = 210;
    style.skinTone.undertone = 20;
    qlet::style::SceneCorrection scene;
    scene.temperature = 25;
    qls::PipelineUniforms u = qlet::pipeline::buildUniforms(style, scene);
    // The skin model is filled in by hand: its mean is the Oklab a and b of a skin-like linear
    // colour, and its inverse covariance is diagonal, 400 on each axis.
    const float3 skinLab = qls::linearToOklab(float3(0.62f, 0.42f, 0.32f));
    u.skinMean = float2(skinLab.y, skinLab.z);
    u.skinInverseCov = float4(400.0f, 0.0f, 400.0f, 1.0f);

    // Neither size is a multiple of the 16 x 16 threadgroup; the buffer is read as rows of 23
    // pixels, 253 in all.
    const int width = 23;
    const int height = 11;
    const int count = width * height;
    std::vector<float4> pixels;
    // Pixel i has t = i / 253. Red rises from 0.05 to about 1.146 at i = 252, so the last pixels
    // are above 1. Green falls from 0.9, blue cycles through 0.3, 0.5 and 0.7, and the fourth
    // component cycles through 0, 1/3, 2/3 and 1 and goes to processPixel as its fourth argument.
    for (int i = 0; i < count; ++i) {
        const float t = float(i) / float(count);
        pixels.emplace_back(0.05f + 1.1f * t, 0.9f * (1.0f - t), 0.3f + 0.2f * float(i % 3),
                            float(i % 4) / 3.0f);
    }
    auto input = device->newBuffer(count * sizeof(float4));
    std::memcpy(input->contents(), pixels.data(), count * sizeof(float4));
    // Two pixels more than the count: the threads beyond it leave the buffer alone.
    auto output = device->newBuffer((count + 2) * sizeof(float4));
    // Size in pixels as floats, row width and pixel count; the two extra threads lie past this
    // count.
    const qlet::kernels::BufferGeometry geometry{float2(float(width), float(height)), qls::uint(width),
                                                 qls::uint(count)};
    // One thread per pixel plus two, laid out in a single row. The slots are 0 input, 1 output, 2
    // uniforms and 3 geometry.
    run("processLinearBuffer", Size3{qls::uint(count + 2), 1, 1}, [&](ComputeCommandEncoder& e) {
        e.setBuffer(input, 0, 0);
        e.setBuffer(output, 0, 1);
        e.setBytes(&u, sizeof u, 2);
        e.setBytes(&geometry, sizeof geometry, 3);
    });
    const auto* out = static_cast<const float4*>(output->contents());
    for (int i = 0; i < count; ++i) {
        // The kernel is expected to use each pixel's centre: pixel 30 sits at (30 % 23 + 0.5, 30 /
        // 23 + 0.5) = (7.5, 1.5).
        const float2 centre(float(i % width) + 0.5f, float(i / width) + 0.5f);
        const float3 expected = qls::processPixel(float3(pixels[i].x, pixels[i].y, pixels[i].z), centre,
                                                  geometry.size, pixels[i].w, u);
        const float4 want(expected, 1.0f);
        // memcmp demands identical bits, not merely equal floats. The expected alpha is 1 whatever
        // alpha the input pixel had.
        EXPECT_EQ(std::memcmp(&out[i], &want, sizeof want), 0) << "pixel " << i;
    }
    // The extra pixels must sum to zero, so the extra threads may not have written a nonzero value
    // there.
    for (int i = count; i < count + 2; ++i)
        EXPECT_EQ(out[i].x + out[i].y + out[i].z + out[i].w, 0.0f) << "pixel " << i;
}

// ---- processCameraFrame: decoding ----

struct DecodeCase {
    int bits;  // 8, or 10 in the high bits of 16-bit words
    bool full; // full range, else video range
    int transfer;
};
// Names each case in gtest's output, e.g. 10bit_video_transfer followed by the transfer constant's
// number.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.bits << "bit_" << (c.full ? "full" : "video") << "_transfer" << c.transfer;
}

// Parameterised by the plane depth, range and transfer of DecodeCase; the instantiation below
// lists six combinations.
class CameraDecode : public FrameKernels, public ::testing::WithParamInterface<DecodeCase> {};

// A new style changes nothing: the frame comes out as its Y'CbCr converted to R'G'B', computed
// here in double from the standard formulas, with bilinear chroma upsampling from a plane one sample
// larger than half the luma on each odd side.
TEST_P(CameraDecode, NewStyleReturnsTheDecodedPicture) {
    const DecodeCase c = GetParam();
    const int width = 13;
    const int height = 9;
    // Chroma planes are rounded up: 13 x 9 luma gives 7 x 5 chroma, one column and row more than
    // half, which the host's chroma mapping below accounts for.
    const int cw = (width + 1) / 2;
    const int ch = (height + 1) / 2;
    // maxCode is 255 or 1023 and scale is 1 or 4, so the video-range numbers 16, 219 and 224
    // become 64, 876 and 896 for ten bits.
    const int maxCode = (1 << c.bits) - 1;
    const double scale = double(1 << (c.bits - 8));
    // Codes spread over the legal range (and a little beyond it for video range).
    std::vector<int> luma(width * height);
    std::vector<int> cb(cw * ch);
    std::vector<int> cr(cw * ch);
    for (int i = 0; i < width * height; ++i)
        luma[i] = (i * 37 + 5) % (maxCode + 1);
    for (int i = 0; i < cw * ch; ++i) {
        cb[i] = (i * 53 + maxCode / 3) % (maxCode + 1);
        cr[i] = (i * 71 + maxCode / 2) % (maxCode + 1);
    }
    const bool wide = c.bits > 8;
    auto lumaTexture = texture(wide ? PixelFormat::r16Unorm : PixelFormat::r8Unorm, width, height);
    auto chromaTexture = texture(wide ? PixelFormat::rg16Unorm : PixelFormat::rg8Unorm, cw, ch);
    if (wide) {
        std::vector<std::uint16_t> l(luma.size());
        std::vector<std::uint16_t> cc(cb.size() * 2);
        for (std::size_t i = 0; i < luma.size(); ++i)
            l[i] = std::uint16_t(luma[i] << 6);
        for (std::size_t i = 0; i < cb.size(); ++i) {
            cc[2 * i] = std::uint16_t(cb[i] << 6);
            cc[2 * i + 1] = std::uint16_t(cr[i] << 6);
        }
        // Row strides in bytes: 2 per 16-bit luma texel and 4 per Cb-Cr pair.
        ASSERT_TRUE(lumaTexture->replaceRegion({0, 0, 0, width, height, 1}, 0, l.data(), width * 2));
        ASSERT_TRUE(chromaTexture->replaceRegion({0, 0, 0, cw, ch, 1}, 0, cc.data(), cw * 4));
    } else {
        std::vector<std::uint8_t> l(luma.begin(), luma.end());
        std::vector<std::uint8_t> cc(cb.size() * 2);
        for (std::size_t i = 0; i < cb.size(); ++i) {
            cc[2 * i] = std::uint8_t(cb[i]);
            cc[2 * i + 1] = std::uint8_t(cr[i]);
        }
        // In 8 bits the strides are 1 byte per luma texel and 2 per Cb-Cr pair.
        ASSERT_TRUE(lumaTexture->replaceRegion({0, 0, 0, width, height, 1}, 0, l.data(), width));
        ASSERT_TRUE(chromaTexture->replaceRegion({0, 0, 0, cw, ch, 1}, 0, cc.data(), cw * 2));
    }
    auto output = texture(PixelFormat::bgra8Unorm, width, height);

    const qls::PipelineUniforms u = newStyle();
    ASSERT_EQ(u.flags & qls::kPipelineIdentity, qls::kPipelineIdentity);
    // Zero-initialised, so compareSplit is 0. By the compare split test's rule below, that puts
    // every pixel on the processed side.
    qls::CameraFrameParams f{};
    // Ten-bit codes sit in the high bits of 16-bit words, so the planes read as 16-bit codes.
    f.ycbcrRange = qlet::colorscience::ycbcrRangeParameters(
        wide ? 16 : 8, c.full ? qlet::colorscience::YCbCrRange::Full : qlet::colorscience::YCbCrRange::Video);
    f.kr = qls::kBt709Kr;
    f.kb = qls::kBt709Kb;
    f.transfer = c.transfer;
    run("processCameraFrame", Size3{qls::uint(width), qls::uint(height), 1}, [&](ComputeCommandEncoder& e) {
        e.setTexture(lumaTexture, grade::kLumaTexture);
        e.setTexture(chromaTexture, grade::kChromaTexture);
        e.setTexture(output, grade::kOutputTexture);
        e.setBytes(&u, sizeof u, grade::kUniformsBuffer);
        e.setBytes(&f, sizeof f, grade::kFrameBuffer);
    });

    // Clamps the index to the plane's edges, so samples past the last column or row repeat the
    // edge texel.
    auto chromaAt = [&](const std::vector<int>& plane, int x, int y) {
        return double(plane[std::clamp(y, 0, ch - 1) * cw + std::clamp(x, 0, cw - 1)]);
    };
    const double kr = 0.2126;
    const double kb = 0.0722;
    int worst = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Bilinear chroma at the pixel's centre in the chroma plane's own texel grid.
            const double fx = (x + 0.5) / width * cw - 0.5;
            const double fy = (y + 0.5) / height * ch - 0.5;
            const int x0 = int(std::floor(fx));
            const int y0 = int(std::floor(fy));
            const double tx = fx - x0;
            const double ty = fy - y0;
            auto bilinear = [&](const std::vector<int>& plane) {
                return (chromaAt(plane, x0, y0) * (1 - tx) + chromaAt(plane, x0 + 1, y0) * tx) * (1 - ty) +
                       (chromaAt(plane, x0, y0 + 1) * (1 - tx) + chromaAt(plane, x0 + 1, y0 + 1) * tx) * ty;
            };
            // The neutral chroma code: 128 in 8 bits, 512 in 10.
            const double half = double(1 << (c.bits - 1));
            // Full range divides by the top code. Video range maps 16 to 0 and 235 to 1, or 64 and
            // 940 in ten bits.
            const double yp = c.full ? luma[y * width + x] / double(maxCode)
                                     : (luma[y * width + x] - 16.0 * scale) / (219.0 * scale);
            // Full range divides by maxCode again, so 8-bit Cb 255 gives 127 / 255 ≈ 0.498; video
            // range divides by 224 times scale.
            const double cbp = (bilinear(cb) - half) / (c.full ? double(maxCode) : 224.0 * scale);
            const double crp = (bilinear(cr) - half) / (c.full ? double(maxCode) : 224.0 * scale);
            // The inverse of Y' = kr R' + (1 - kr - kb) G' + kb B', with Cr and Cb scaled by 2(1 -
            // kr) and 2(1 - kb). R' and B' come first, and G' follows from the luma equation.
            const double r = yp + 2.0 * (1.0 - kr) * crp;
            const double b = yp + 2.0 * (1.0 - kb) * cbp;
            const double g = (yp - kr * r - kb * b) / (1.0 - kr - kb);
            // Out-of-range results clip to 0..1 before the code is taken, as an 8-bit output must.
            auto code = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
            const Codes got = codesAt(*output, x, y);
            // Keeps the largest difference over every pixel and channel, so one assertion after
            // the loops judges the whole frame.
            worst = std::max(
                {worst, std::abs(got.r - code(r)), std::abs(got.g - code(g)), std::abs(got.b - code(b))});
            EXPECT_EQ(got.a, 255);
        }
    }
    // Single-precision decoding and the transfer round trip leave at most one code.
    EXPECT_LE(worst, 1);
}

// Four sRGB cases covering both depths and both ranges, plus two BT.709 ones. The host reference
// applies no transfer, so every case expects the transfer to cancel out for the identity style.
INSTANTIATE_TEST_SUITE_P(
    Formats, CameraDecode,
    ::testing::Values(DecodeCase{8, false, qls::kTransferSrgb}, DecodeCase{8, true, qls::kTransferSrgb},
                      DecodeCase{10, false, qls::kTransferSrgb}, DecodeCase{10, true, qls::kTransferSrgb},
                      DecodeCase{8, false, qls::kTransferBt709}, DecodeCase{10, true, qls::kTransferBt709}));

// ---- processCameraFrame: compare split ----

// A uniform coloured frame 8 pixels wide (full range, 8 bits), graded to grey by saturation -100.
class CompareSplit : public FrameKernels, public ::testing::WithParamInterface<float> {};

TEST_P(CompareSplit, LeftOfTheSplitStaysUnprocessed) {
    const float split = GetParam();
    const int width = 8;
    const int height = 4;
    auto luma = texture(PixelFormat::r8Unorm, width, height);
    // Chroma is half size on both axes, 4 x 2. That is 16 bytes of Cb-Cr pairs with a row stride
    // of 8 bytes, four pairs.
    auto chroma = texture(PixelFormat::rg8Unorm, width / 2, height / 2);
    std::vector<std::uint8_t> l(width * height, 128);
    std::vector<std::uint8_t> cc(width * height / 2);
    for (std::size_t i = 0; i < cc.size(); i += 2) {
        cc[i] = 100;     // Cb below neutral
        cc[i + 1] = 180; // Cr above: a warm colour
    }
    ASSERT_TRUE(luma->replaceRegion({0, 0, 0, width, height, 1}, 0, l.data(), width));
    ASSERT_TRUE(chroma->replaceRegion({0, 0, 0, width / 2, height / 2, 1}, 0, cc.data(), width));
    auto output = texture(PixelFormat::bgra8Unorm, width, height);
    qlet::style::Style style;
    style.saturation = -100;
    // Saturation -100 makes the processed side grey; everything else stays at its default.
    const qls::PipelineUniforms u = qlet::pipeline::buildUniforms(style, {});
    qls::CameraFrameParams f{};
    // The range parameters are set directly here rather than through ycbcrRangeParameters.
    f.ycbcrRange = float4(0.0f, 1.0f, 128.0f / 255.0f, 1.0f);
    f.kr = qls::kBt709Kr;
    f.kb = qls::kBt709Kb;
    f.compareSplit = split;
    run("processCameraFrame", Size3{qls::uint(width), qls::uint(height), 1}, [&](ComputeCommandEncoder& e) {
        e.setTexture(luma, grade::kLumaTexture);
        e.setTexture(chroma, grade::kChromaTexture);
        e.setTexture(output, grade::kOutputTexture);
        e.setBytes(&u, sizeof u, grade::kUniformsBuffer);
        e.setBytes(&f, sizeof f, grade::kFrameBuffer);
    });
    // The unprocessed colour: Y' 128/255, Cb -28/255, Cr 52/255 through the BT.709 matrix.
    const double yp = 128.0 / 255.0;
    const double cbp = (100.0 - 128.0) / 255.0;
    const double crp = (180.0 - 128.0) / 255.0;
    // The factors are 2(1 - 0.2126), 2(1 - 0.0722) and 1 - 0.2126 - 0.0722.
    const double r = yp + 1.5748 * crp;
    const double b = yp + 1.8556 * cbp;
    const double g = (yp - 0.2126 * r - 0.0722 * b) / 0.7152;
    for (int x = 0; x < width; ++x) {
        // A column is processed when its centre is at or right of split * width. Split 0 processes
        // all eight columns. Split 0.5 processes x >= 4: centre 4.5 is past 4, while x = 3 has
        // centre 3.5. Split 1 processes none, since the last centre, 7.5, is below 8.
        const bool processed = x + 0.5f >= split * width;
        for (int y = 0; y < height; ++y) {
            const Codes got = codesAt(*output, x, y);
            if (processed) {
                // Grey allows a spread of one code between the largest and the smallest channel.
                EXPECT_LE(std::max({got.r, got.g, got.b}) - std::min({got.r, got.g, got.b}), 1)
                    << "grey expected at x " << x;
            } else {
                EXPECT_NEAR(got.r, r * 255.0, 1.0) << x;
                EXPECT_NEAR(got.g, g * 255.0, 1.0) << x;
                EXPECT_NEAR(got.b, b * 255.0, 1.0) << x;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Splits, CompareSplit, ::testing::Values(0.0f, 0.5f, 1.0f));

// ---- composeFrame ----

TEST_F(FrameKernels, IdentityCompositionCopiesTheFrame) {
    const int width = 37;
    const int height = 21;
    auto source = texture(PixelFormat::bgra8Unorm, width, height);
    std::vector<std::uint8_t> bytes(width * height * 4);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (i % 4 == 3) ? 255 : std::uint8_t((i * 97 + 13) % 256);
    ASSERT_TRUE(source->replaceRegion({0, 0, 0, width, height, 1}, 0, bytes.data(), width * 4));
    auto output = texture(PixelFormat::bgra8Unorm, width, height);
    // Centre in the middle, unit axes and no bars map each output pixel onto its own source texel,
    // so the frame must come back byte for byte.
    const qls::CompositionUniforms c{float2(0.5f, 0.5f), float2(1.0f, 0.0f), float2(0.0f, 1.0f),
                                     float2(0.0f)};
    run("composeFrame", Size3{qls::uint(width), qls::uint(height), 1}, [&](ComputeCommandEncoder& e) {
        e.setTexture(source, 0);
        e.setTexture(output, 1);
        e.setBytes(&c, sizeof c, 0);
    });
    std::vector<std::uint8_t> got(bytes.size());
    ASSERT_TRUE(output->getBytes(got.data(), width * 4, {0, 0, 0, width, height, 1}, 0));
    EXPECT_EQ(got, bytes);
}

TEST_F(FrameKernels, BarsAreOpaqueBlackWhateverTheSource) {
    const int width = 16;
    const int height = 20;
    auto source = texture(PixelFormat::rgba32Float, width, height);
    // The source has alpha 0.5, yet the picture rows are expected to come out opaque.
    std::vector<float4> white(width * height, float4(1.0f, 0.8f, 0.9f, 0.5f));
    ASSERT_TRUE(source->replaceRegion({0, 0, 0, width, height, 1}, 0, white.data(), width * sizeof(float4)));
    auto output = texture(PixelFormat::rgba32Float, width, height);
    // Bars of a quarter of the height: rows 0-4 and 15-19 (centres below 0.25 or above 0.75).
    const qls::CompositionUniforms c{float2(0.5f, 0.5f), float2(1.0f, 0.0f), float2(0.0f, 1.0f),
                                     float2(0.25f, 0.0f)};
    run("composeFrame", Size3{qls::uint(width), qls::uint(height), 1}, [&](ComputeCommandEncoder& e) {
        e.setTexture(source, 0);
        e.setTexture(output, 1);
        e.setBytes(&c, sizeof c, 0);
    });
    for (int y = 0; y < height; ++y) {
        // The same rows as the comment above: a centre (y + 0.5) / 20 below 0.25 means y <= 4, and
        // above 0.75 means y >= 15.
        const bool bar = y < 5 || y >= 15;
        for (int x = 0; x < width; ++x) {
            const float4 v = tavrilo::gpu::cpu::cpuTexture(output)->read(x, y);
            if (bar) {
                // The bars must be exact zero colour with alpha 1, not merely close to it.
                EXPECT_TRUE(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f && v.w == 1.0f) << x << "," << y;
            } else {
                EXPECT_NEAR(v.x, 1.0f, 1e-6f) << x << "," << y;
                EXPECT_NEAR(v.y, 0.8f, 1e-6f);
                EXPECT_EQ(v.w, 1.0f);
            }
        }
    }
}

// Framing against a straight two-dimensional Catmull-Rom resample written out here: the sixteen
// texels around the source place, each weighted by the kernel of its distance in x and in y.
struct FramingCase {
    const char* name;
    // Handed to compositionUniforms as the view's angle, zoom and centre.
    float angle, zoom, centerX, centerY;
    bool hardEdges; // a checkerboard of single texels instead of a soft picture
};

std::ostream& operator<<(std::ostream& out, const FramingCase& c) { return out << c.name; }

class Framing : public FrameKernels, public ::testing::WithParamInterface<FramingCase> {};

// The Catmull-Rom cubic: 1 at d = 0, 0 at d = 1, at d = 2 and beyond, and negative between 1 and
// 2. At offset 0.5 the four taps weigh 0.5625, 0.5625, -0.0625 and -0.0625, which sum to 1.
double catmullRom(double d) {
    d = std::fabs(d);
    if (d < 1.0) return 1.5 * d * d * d - 2.5 * d * d + 1.0;
    if (d < 2.0) return -0.5 * d * d * d + 2.5 * d * d - 4.0 * d + 2.0;
    return 0.0;
}

TEST_P(Framing, StaysWithinACodeOfAStraightCatmullRomResample) {
    const FramingCase& f = GetParam();
    // Neither 301 nor 170 is a multiple of 16.
    const int width = 301;
    const int height = 170;
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 4];
            if (f.hardEdges) {
                // Alternating single texels of 230 and 20, with green the complement to 250: the
                // finest detail a frame can hold. The reference still clamps its sum to 0..255
                // before rounding.
                const std::uint8_t v = (x + y) % 2 ? 230 : 20;
                p[0] = v, p[1] = std::uint8_t(250 - v), p[2] = v, p[3] = 255;
                continue;
            }
            // Waves, a ramp and a disc whose edge fades over a few texels, as a camera shows them.
            const double disc = std::hypot(x - 140.0, y - 80.0);
            const double edge = std::clamp((disc - 40.0) / 3.0, 0.0, 1.0);
            p[2] = std::uint8_t(std::lround(127.5 + 100.0 * std::sin(x / 9.0) * std::cos(y / 13.0)));
            p[1] = std::uint8_t(std::lround(30.0 + 190.0 * double(x + y) / double(width + height)));
            p[0] = std::uint8_t(std::lround(40.0 + 170.0 * edge));
            p[3] = 255;
        }
    }
    auto source = texture(PixelFormat::bgra8Unorm, width, height);
    ASSERT_TRUE(source->replaceRegion({0, 0, 0, width, height, 1}, 0, bytes.data(), width * 4));
    // The view becomes the centre and axes that composeFrame reads. The reference below uses the
    // same values, so only the resampling is compared.
    const qls::CompositionUniforms c = qlet::pipeline::compositionUniforms(
        qlet::pipeline::CompositionView{f.angle, f.zoom, float2(f.centerX, f.centerY)}, width, height);
    // Host reads clamp to the edge. Channel 0 (red) is byte 2 and channel 2 (blue) is byte 0 of
    // each BGRA texel.
    auto texel = [&](int x, int y, int channel) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return double(bytes[(std::size_t(y) * width + x) * 4 + std::size_t(2 - channel)]);
    };
    // Every lane target runs the same dispatch and must pass the same comparison. A fresh output
    // texture per target keeps one target's result from standing in for another's.
    for (const qlet::kernels::LaneTarget& target : qlet::kernels::laneTargets()) {
        qlet::kernels::useLaneTargets(target.bits);
        auto output = texture(PixelFormat::bgra8Unorm, width, height);
        run("composeFrame", Size3{qls::uint(width), qls::uint(height), 1}, [&](ComputeCommandEncoder& e) {
            e.setTexture(source, 0);
            e.setTexture(output, 1);
            e.setBytes(&c, sizeof c, 0);
        });
        int off = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // u and v run from -0.5 to 0.5 across the output, measured from its centre.
                const double u = (x + 0.5) / width - 0.5;
                const double v = (y + 0.5) / height - 0.5;
                // The source place in texels, shifted half a texel so that whole numbers fall on
                // texel centres. With the identity view, x = 0 gives px = (0.5 + 0.5 / 301 - 0.5)
                // * 301 - 0.5 = 0.
                const double px = (double(c.center.x) + c.axisX.x * u + c.axisY.x * v) * width - 0.5;
                const double py = (double(c.center.y) + c.axisX.y * u + c.axisY.y * v) * height - 0.5;
                const int bx = int(std::floor(px));
                const int by = int(std::floor(py));
                const Codes got = codesAt(*output, x, y);
                const int codes[3] = {got.r, got.g, got.b};
                for (int channel = 0; channel < 3; ++channel) {
                    double sum = 0.0;
                    // Texels bx - 1 to bx + 2 are the four within distance 2 of px; the kernel is
                    // zero for all others.
                    for (int j = by - 1; j <= by + 2; ++j)
                        for (int i = bx - 1; i <= bx + 2; ++i)
                            sum += catmullRom(px - i) * catmullRom(py - j) * texel(i, j, channel);
                    const double expected = std::round(std::clamp(sum, 0.0, 255.0));
                    // Every mismatch beyond one code adds to off, but only the first five are
                    // reported, so a failing target does not flood the log. The check after the
                    // loops still shows the total.
                    if (std::fabs(codes[channel] - expected) > 1.0 && ++off <= 5)
                        ADD_FAILURE() << target.name << " at " << x << "," << y << " channel " << channel
                                      << ": " << codes[channel] << " vs " << expected;
                }
            }
        }
        EXPECT_EQ(off, 0) << target.name;
    }
    // Back to lane target 0 for the tests that follow.
    qlet::kernels::useLaneTargets(0);
}

// The last argument names each instance after its case, e.g.
// Views/Framing.StaysWithinACodeOfAStraightCatmullRomResample/zoomed.
INSTANTIATE_TEST_SUITE_P(Views, Framing,
                         ::testing::Values(FramingCase{"zoomed", 0.0f, 1.5f, 0.42f, 0.6f, false},
                                           FramingCase{"turnedLeft", 0.0872665f, 1.3f, 0.48f, 0.45f, false},
                                           FramingCase{"turnedRight", -0.05f, 1.2f, 0.55f, 0.5f, false},
                                           FramingCase{"edgesZoomed", 0.0f, 1.37f, 0.5f, 0.5f, true},
                                           FramingCase{"edgesUnzoomed", 0.0f, 1.0f, 0.5f, 0.5f, true}),
                         [](const ::testing::TestParamInfo<FramingCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- previewOverlay: the vectorscope ----

class PreviewScope : public FrameKernels {
protected:
    // A finished frame 8 x 12 of grey, with (4, 8) red and (5, 8) blue; the preview overlay run on it
    // with the given scope zoom. Returns the counters.
    std::vector<std::uint32_t> countScope(int scope) {
        const int width = 8;
        const int height = 12;
        finished = texture(PixelFormat::bgra8Unorm, width, height);
        std::vector<std::uint8_t> bytes(width * height * 4, 128);
        // Bytes are B, G, R, A, so red goes to byte 2 and blue to byte 0.
        auto set = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
            std::uint8_t* p = &bytes[(y * width + x) * 4];
            p[0] = b;
            p[1] = g;
            p[2] = r;
        };
        for (int i = 3; i < int(bytes.size()); i += 4)
            bytes[i] = 255;
        set(4, 8, 200, 40, 40);
        set(5, 8, 30, 60, 220);
        EXPECT_TRUE(finished->replaceRegion({0, 0, 0, width, height, 1}, 0, bytes.data(), width * 4));
        preview = texture(PixelFormat::bgra8Unorm, width, height);
        // Two histograms of kScopeBins counters each: the first counts every sampled pixel and the
        // second only skin, as the tests read them.
        auto counters = device->newBuffer(2 * qls::kScopeBins * sizeof(std::uint32_t));
        const qls::PipelineUniforms u = newStyle();
        qls::CameraFrameParams f{};
        f.ycbcrRange = float4(0.0f, 1.0f, 0.5f, 1.0f);
        f.kr = qls::kBt709Kr;
        f.kb = qls::kBt709Kb;
        f.scope = scope;
        // Bindings: finished at texture 2, preview at texture 3, uniforms at buffer 0, frame
        // parameters at 1 and counters at 2. The luma, chroma and mask slots are left empty here.
        run("previewOverlay", Size3{qls::uint(width), qls::uint(height), 1}, [&](ComputeCommandEncoder& e) {
            e.setTexture(finished, 2);
            e.setTexture(preview, 3);
            e.setBytes(&u, sizeof u, 0);
            e.setBytes(&f, sizeof f, 1);
            e.setBuffer(counters, 0, 2);
        });
        const auto* c = static_cast<const std::uint32_t*>(counters->contents());
        return std::vector<std::uint32_t>(c, c + 2 * qls::kScopeBins);
    }
    std::shared_ptr<Texture> finished;
    std::shared_ptr<Texture> preview;
};

// The bin of an 8-bit R'G'B' colour at zoom 2, from the BT.709 Cb and Cr in double.
int binAtZoom2(int r, int g, int b) {
    const double y = (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255.0;
    const double cb = (b / 255.0 - y) / 1.8556;
    const double cr = (r / 255.0 - y) / 1.5748;
    const int bx = int(std::clamp(cb * 256.0 + 64.0, 0.0, 127.0));
    const int by = int(std::clamp(-cr * 256.0 + 64.0, 0.0, 127.0));
    return by * 128 + bx;
}

TEST_F(PreviewScope, CountsEveryFourthPixelInBothDirections) {
    const std::vector<std::uint32_t> counts = countScope(2);
    const int red = binAtZoom2(200, 40, 40);
    const int blue = binAtZoom2(30, 60, 220);
    // Neutral grey has Cb = Cr = 0 and lands in the centre bin, 64 * 128 + 64 = 8256.
    const int grey = 64 * 128 + 64;
    // The bins differ, so the blue pixel cannot make up the red count.
    ASSERT_NE(red, blue);
    EXPECT_EQ(counts[red], 1u);  // (4, 8)
    EXPECT_EQ(counts[blue], 0u); // (5, 8) is not counted
    // x in {0, 4}, y in {0, 4, 8}: six pixels, five of them grey.
    EXPECT_EQ(counts[grey], 5u);
    // all sums the first histogram and skin the second.
    std::uint64_t all = 0;
    std::uint64_t skin = 0;
    for (int i = 0; i < qls::kScopeBins; ++i) {
        all += counts[i];
        skin += counts[qls::kScopeBins + i];
    }
    EXPECT_EQ(all, 6u);
    EXPECT_EQ(skin, 0u); // no person mask: no skin
    // Without masks or a split the preview is the finished frame.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x) {
            const Codes a = codesAt(*finished, x, y);
            const Codes b = codesAt(*preview, x, y);
            EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
        }
}

TEST_F(PreviewScope, ScopeZeroTouchesNoCounter) {
    const std::vector<std::uint32_t> counts = countScope(0);
    EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [](std::uint32_t c) { return c == 0; }));
}

// ---- linearForSrgbClient ----

TEST_F(FrameKernels, LinearClientCopyOfTheEndsStaysWithinOneCode) {
    const int width = 32;
    const int height = 32;
    auto finished = texture(PixelFormat::rgba32Float, width, height);
    std::vector<float4> frame(width * height);
    // With an even width of 32, i % 2 equals x % 2, so the frame is columns alternating between
    // white and black.
    for (int i = 0; i < width * height; ++i)
        frame[i] = i % 2 == 0 ? float4(1.0f, 1.0f, 1.0f, 1.0f) : float4(0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(
        finished->replaceRegion({0, 0, 0, width, height, 1}, 0, frame.data(), width * sizeof(float4)));
    // A ten-bit output, so codes run from 0 to 1023.
    auto output = texture(PixelFormat::bgr10a2Unorm, width, height);
    const std::uint32_t frameNumber = 7;
    run("linearForSrgbClient", Size3{qls::uint(width), qls::uint(height), 1}, [&](ComputeCommandEncoder& e) {
        e.setTexture(finished, 0);
        e.setTexture(output, 1);
        // The frame number is the only buffer argument, at slot 0.
        e.setBytes(&frameNumber, sizeof frameNumber, 0);
    });
    std::set<int> white;
    std::set<int> black;
    for (int i = 0; i < width * height; ++i) {
        const float4 v = tavrilo::gpu::cpu::cpuTexture(output)->read(i % width, i / width);
        // Collects the distinct codes of each colour over all channels and pixels, so a single
        // stray code anywhere shows up.
        for (float c : {v.x, v.y, v.z})
            (i % 2 == 0 ? white : black).insert(int(std::lround(c * 1023.0f)));
        EXPECT_EQ(v.w, 1.0f);
    }
    for (int c : white)
        EXPECT_TRUE(c == 1023 || c == 1022) << c;
    for (int c : black)
        EXPECT_TRUE(c == 0 || c == 1) << c;
}

// ---- textureOverlayImage ----

TEST_F(FrameKernels, OverlayOfATransparentLayerLeavesThePicture) {
    const int width = 8;
    const int height = 8;
    auto picture = texture(PixelFormat::rgba32Float, width, height);
    std::vector<float4> pixels(width * height, float4(0.2f, 0.4f, 0.6f, 1.0f));
    ASSERT_TRUE(
        picture->replaceRegion({0, 0, 0, width, height, 1}, 0, pixels.data(), width * sizeof(float4)));
    auto layer = texture(PixelFormat::rgba8Unorm, 4, 4); // all zero: transparent
    auto output = texture(PixelFormat::rgba32Float, width, height);
    qls::TextureOverlay overlay{};
    overlay.scale = float2(1.0f, 1.0f);
    overlay.amount = 1.0f;
    // Multiplying by a transparent layer at full amount must still return the picture bit for bit.
    overlay.mode = qls::kBlendMultiply;
    run("textureOverlayImage", Size3{qls::uint(width), qls::uint(height), 1}, [&](ComputeCommandEncoder& e) {
        e.setTexture(picture, 0);
        e.setTexture(output, 1);
        e.setTexture(layer, 2);
        e.setBytes(&overlay, sizeof overlay, 0);
    });
    // Only one pixel is checked; every pixel of the picture holds the same colour.
    const float4 v = tavrilo::gpu::cpu::cpuTexture(output)->read(3, 5);
    EXPECT_EQ(v.x, 0.2f);
    EXPECT_EQ(v.y, 0.4f);
    EXPECT_EQ(v.z, 0.6f);
}

// ---- the grade kernels' other inputs ----

// A camera frame of 8-bit full-range planes: luma from a function of x, neutral or given chroma.
class GradeWiring : public FrameKernels {
protected:
    // Sets width, height and the three textures. It fills luma from lumaOfX on every row and
    // chroma with constant cb and cr. It then resets params and uniforms to full-range 8-bit
    // BT.709 sRGB with a new style, so it must run before grade or midGreyLut.
    void makeFrame(int w, int h, const std::function<int(int)>& lumaOfX, int cb = 128, int cr = 128) {
        width = w;
        height = h;
        luma = texture(PixelFormat::r8Unorm, w, h);
        chroma = texture(PixelFormat::rg8Unorm, (w + 1) / 2, (h + 1) / 2);
        output = texture(PixelFormat::bgra8Unorm, w, h);
        std::vector<std::uint8_t> l(std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                l[std::size_t(y) * w + x] = std::uint8_t(lumaOfX(x));
        // Chroma is rounded up to (w + 1) / 2 by (h + 1) / 2 pairs, e.g. 5 x 5 for a 9 x 9 frame.
        std::vector<std::uint8_t> cc(std::size_t((w + 1) / 2) * ((h + 1) / 2) * 2);
        for (std::size_t i = 0; i < cc.size(); i += 2) {
            cc[i] = std::uint8_t(cb);
            cc[i + 1] = std::uint8_t(cr);
        }
        ASSERT_TRUE(luma->replaceRegion({0, 0, 0, w, h, 1}, 0, l.data(), w));
        ASSERT_TRUE(
            chroma->replaceRegion({0, 0, 0, (w + 1) / 2, (h + 1) / 2, 1}, 0, cc.data(), (w + 1) / 2 * 2));
        params = qls::CameraFrameParams{};
        params.ycbcrRange = qlet::colorscience::ycbcrRangeParameters(8, qlet::colorscience::YCbCrRange::Full);
        params.kr = qls::kBt709Kr;
        params.kb = qls::kBt709Kb;
        params.transfer = qls::kTransferSrgb;
        uniforms = newStyle();
    }
    // A two-point creative table that answers mid grey everywhere, at full amount.
    std::shared_ptr<Texture> midGreyLut() {
        // A 2 x 2 x 2 table of one colour; its row stride is two texels and its slice stride four.
        auto lut = device->newCpuTexture(TextureDescriptor::texture3D(PixelFormat::rgba32Float, 2, 2, 2));
        std::vector<float4> table(8, float4(0.5f, 0.5f, 0.5f, 1.0f));
        EXPECT_TRUE(
            lut->replaceRegion({0, 0, 0, 2, 2, 2}, 0, table.data(), 2 * sizeof(float4), 4 * sizeof(float4)));
        // Turns the table on in uniforms, so call this after makeFrame, which replaces uniforms.
        uniforms.lutAmount = 1.0f;
        uniforms.lutSize = 2.0f;
        return lut;
    }

    // Binds the five inputs every grade test needs, then lets `more` add textures or bytes for the
    // slots under test.
    void grade(std::string_view kernel, const std::function<void(ComputeCommandEncoder&)>& more = {}) {
        run(kernel, Size3{qls::uint(width), qls::uint(height), 1}, [&](ComputeCommandEncoder& e) {
            e.setTexture(luma, grade::kLumaTexture);
            e.setTexture(chroma, grade::kChromaTexture);
            e.setTexture(output, grade::kOutputTexture);
            e.setBytes(&uniforms, sizeof uniforms, grade::kUniformsBuffer);
            e.setBytes(&params, sizeof params, grade::kFrameBuffer);
            if (more) more(e);
        });
    }
    int width = 0;
    int height = 0;
    std::shared_ptr<Texture> luma, chroma, output;
    qls::CameraFrameParams params{};
    qls::PipelineUniforms uniforms{};
};

// The sRGB encoding in double; 0.18 encodes to about 0.4613, or 117.6 codes.
double srgbEncodeDouble(double l) {
    return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
}

// HLG's inverse OETF with reference white (0.75) at 1.0.
double hlgLinear(double e) {
    const double a = 0.17883277;
    const double b = 0.28466892;
    const double c = 0.55991073;
    // e = 0.5 gives 1/12, where the two pieces meet. At reference white, (0.75 - c) / a ≈ 1.063,
    // which gives about 0.265. So e = 0.5 maps to about 0.315, and inputs above 0.75 give more
    // than 1.
    const double l = e <= 0.5 ? e * e / 3.0 : (std::exp((e - c) / a) + b) / 12.0;
    const double white = (std::exp((0.75 - c) / a) + b) / 12.0;
    return l / white;
}

TEST_F(GradeWiring, HdrFrameIsWrittenSrgbEncodedOnBothSidesOfTheSplit) {
    // Sixteen columns of greys 0, 17, ..., 255, the same on both rows.
    makeFrame(16, 2, [](int x) { return x * 17; }); // greys 0..255
    params.transfer = qls::kTransferHlg2020;
    // With the split at 0.5 the left half is the unprocessed side, yet both halves are held to the
    // same HLG-to-sRGB conversion.
    params.compareSplit = 0.5f;
    grade("processCameraFrame");
    for (int x = 0; x < width; ++x) {
        // Linear values above 1 clip before the code is taken.
        const double expected = std::clamp(srgbEncodeDouble(hlgLinear(x * 17 / 255.0)), 0.0, 1.0) * 255.0;
        const Codes got = codesAt(*output, x, 1);
        EXPECT_NEAR(got.r, expected, 1.0) << x;
        EXPECT_NEAR(got.g, expected, 1.0) << x;
        EXPECT_NEAR(got.b, expected, 1.0) << x;
    }
}

TEST_F(GradeWiring, CinemaModeStartsFromTheStagedFrame) {
    makeFrame(8, 4, [](int) { return 200; });
    auto staged = texture(PixelFormat::rgba32Float, width, height);
    // cameraToStaged takes the planes at textures 0 and 1 and the staged frame at 2, with uniforms
    // at buffer 0 and frame parameters at 1.
    run("cameraToStaged", Size3{8, 4, 1}, [&](ComputeCommandEncoder& e) {
        e.setTexture(luma, 0);
        e.setTexture(chroma, 1);
        e.setTexture(staged, 2);
        e.setBytes(&uniforms, sizeof uniforms, 0);
        e.setBytes(&params, sizeof params, 1);
    });
    // A new style's stages 3-4 leave the decoded linear grey.
    const double linear200 = std::pow((200 / 255.0 + 0.055) / 1.055, 2.4);
    EXPECT_NEAR(tavrilo::gpu::cpu::cpuTexture(staged)->read(5, 2).x, linear200, 2e-4);
    EXPECT_NEAR(tavrilo::gpu::cpu::cpuTexture(staged)->read(5, 2).z, linear200, 2e-4);
    // The staged frame (here 18% grey after depth of field) is what the identity look shows.
    std::vector<float4> grey(32, float4(0.18f, 0.18f, 0.18f, 1.0f));
    // Overwriting the staged frame while the camera planes still hold 200 shows which of the two
    // processStagedFrame reads.
    ASSERT_TRUE(staged->replaceRegion({0, 0, 0, 8, 4, 1}, 0, grey.data(), 8 * sizeof(float4)));
    grade("processStagedFrame",
          [&](ComputeCommandEncoder& e) { e.setTexture(staged, grade::kStagedTexture); });
    // About 117.6 codes, not the 200 of the camera.
    const double expected = srgbEncodeDouble(0.18) * 255.0;
    EXPECT_NEAR(codesAt(*output, 3, 1).g, expected, 1.0);
    EXPECT_NEAR(codesAt(*output, 7, 3).r, expected, 1.0);
}

TEST_F(GradeWiring, MakeupSparesAHandInFrontOfTheFace) {
    makeFrame(8, 8, [](int) { return 150; });
    qls::MakeupShape shape{};
    // A square with corners at -100 and 100, a slightly larger box and a far-away dip; the test
    // expects this to put pixel (4, 4) inside the lips.
    shape.lipsOuterCount = 4;
    shape.lipsOuter[0] = float2(-100.0f, -100.0f);
    shape.lipsOuter[1] = float2(100.0f, -100.0f);
    shape.lipsOuter[2] = float2(100.0f, 100.0f);
    shape.lipsOuter[3] = float2(-100.0f, 100.0f);
    shape.lipsFeather = 1.0f;
    shape.lipsBox = float4(-110.0f, -110.0f, 110.0f, 110.0f);
    shape.lipsCorners = float4(-100.0f, 0.0f, 100.0f, 0.0f);
    shape.lipsDip = float2(-1000000.0f, -1000000.0f);
    // The lipstick colour, in Oklab, of a dark red linear colour.
    shape.lipsColor = float4(qls::linearToOklab(float3(0.4f, 0.03f, 0.05f)), 1.0f);
    auto masks = texture(PixelFormat::rgba8Unorm, 2, 2);
    for (int hand : {0, 255}) {
        // Each pass fills all four mask texels, with the third channel set to the hand value: 0,
        // then 255.
        const std::uint8_t texel[4] = {255, 255, std::uint8_t(hand), 255};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                ASSERT_TRUE(masks->replaceRegion({x, y, 0, 1, 1, 1}, 0, texel, 4));
        grade("processCameraFrame", [&](ComputeCommandEncoder& e) {
            e.setTexture(masks, grade::kMaskTexture);
            e.setBytes(&shape, sizeof shape, grade::kMakeupBuffer);
        });
        const Codes got = codesAt(*output, 4, 4);
        if (hand == 255) {
            // Under a hand the pixel must keep the camera grey exactly: code 150 with neutral
            // chroma.
            EXPECT_TRUE(got.r == 150 && got.g == 150 && got.b == 150)
                << got.r << " " << got.g << " " << got.b;
        } else {
            EXPECT_GT(got.r - got.g, 30) << "lipstick expected";
        }
    }
}

TEST_F(GradeWiring, FinishingAppliesTheCreativeLutAndTheTextureLayer) {
    makeFrame(
        8, 8, [](int x) { return 40 + 20 * x; }, 100, 170);
    const auto lut = midGreyLut();
    grade("processCameraFrame",
          [&](ComputeCommandEncoder& e) { e.setTexture(lut, grade::kCreativeLutTexture); });
    for (int x = 0; x < width; ++x) {
        const Codes got = codesAt(*output, x, 3);
        // 127.5 ± 0.5 admits codes 127 and 128.
        EXPECT_NEAR(got.r, 127.5, 0.5) << x;
        EXPECT_NEAR(got.b, 127.5, 0.5) << x;
    }
    // An opaque black layer multiplied over everything.
    uniforms.lutAmount = 0.0f;
    auto layer = texture(PixelFormat::rgba8Unorm, 2, 2);
    const std::uint8_t black[16] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    // Four opaque black texels, with a row stride of 8 bytes.
    ASSERT_TRUE(layer->replaceRegion({0, 0, 0, 2, 2, 1}, 0, black, 8));
    qls::TextureOverlay overlay{};
    overlay.scale = float2(1.0f, 1.0f);
    overlay.amount = 1.0f;
    overlay.mode = qls::kBlendMultiply;
    grade("processCameraFrame", [&](ComputeCommandEncoder& e) {
        e.setTexture(layer, grade::kLayerTexture);
        e.setBytes(&overlay, sizeof overlay, grade::kOverlayBuffer);
    });
    const Codes got = codesAt(*output, 6, 2);
    // Multiplying by black leaves zero in every channel.
    EXPECT_EQ(got.r + got.g + got.b, 0);
}

// The overlay blends on sRGB-encoded values and the result is encoded for the output: a mid-grey LUT
// answer screened with an opaque mid-grey layer is 0.75 encoded, which an sRGB output shows as it is
// and a BT.709 output re-encodes (0.75 decoded is 0.5225 in linear light, 0.7217 in BT.709).
TEST_F(GradeWiring, TheOverlayOverTheLutIsEncodedForTheOutput) {
    makeFrame(
        8, 8, [](int x) { return 40 + 20 * x; }, 100, 170);
    const auto lut = midGreyLut();
    auto layer = texture(PixelFormat::rgba8Unorm, 2, 2);
    std::vector<std::uint8_t> grey(16, 128);
    for (int i = 3; i < 16; i += 4)
        grey[std::size_t(i)] = 255;
    ASSERT_TRUE(layer->replaceRegion({0, 0, 0, 2, 2, 1}, 0, grey.data(), 8));
    qls::TextureOverlay overlay{};
    overlay.scale = float2(1.0f, 1.0f);
    overlay.amount = 1.0f;
    overlay.mode = qls::kBlendScreen;
    // Screen is 1 - (1 - a)(1 - b). With the table's 0.5 and the layer's 128 / 255 it gives about
    // 0.7510, or 191.5 codes.
    const double layerValue = 128.0 / 255.0;
    const double screened = 1.0 - 0.5 * (1.0 - layerValue);
    // An sRGB decode, then the BT.709 encoding 1.099 L^0.45 - 0.099, about 184 codes.
    const double linear = std::pow((screened + 0.055) / 1.055, 2.4);
    const double bt709 = 1.099 * std::pow(linear, 0.45) - 0.099;
    for (const auto& [transfer, expected] :
         {std::pair{qls::kTransferSrgb, screened * 255.0}, std::pair{qls::kTransferBt709, bt709 * 255.0}}) {
        // The same frame, table and layer each time; only the output transfer changes.
        params.transfer = transfer;
        grade("processCameraFrame", [&](ComputeCommandEncoder& e) {
            e.setTexture(lut, grade::kCreativeLutTexture);
            e.setTexture(layer, grade::kLayerTexture);
            e.setBytes(&overlay, sizeof overlay, grade::kOverlayBuffer);
        });
        for (int x = 0; x < width; ++x) {
            const Codes got = codesAt(*output, x, 3);
            EXPECT_NEAR(got.r, expected, 1.0) << transfer << " " << x;
            EXPECT_NEAR(got.g, expected, 1.0) << transfer << " " << x;
            EXPECT_NEAR(got.b, expected, 1.0) << transfer << " " << x;
        }
    }
}

TEST_F(GradeWiring, PreviewTintsSkinAndCountsItInTheSkinHistogram) {
    makeFrame(
        8, 8, [](int) { return 150; }, 110, 150);
    // A skin model centred on this camera colour, so every pixel under the person mask is skin.
    const double yp = 150 / 255.0;
    const double cbp = (110 - 128) / 255.0;
    const double crp = (150 - 128) / 255.0;
    const double r = yp + 1.5748 * crp;
    const double b = yp + 1.8556 * cbp;
    const double g = (yp - 0.2126 * r - 0.0722 * b) / 0.7152;
    // The camera colour is sRGB-decoded into Oklab. Its a and b become the skin mean, with an
    // inverse covariance of 100 on both axes.
    const float3 lab = qls::linearToOklab(qls::srgbDecode(float3(float(r), float(g), float(b))));
    uniforms.skinMean = float2(lab.y, lab.z);
    uniforms.skinInverseCov = float4(100.0f, 0.0f, 100.0f, 1.0f);
    // Skin tint on, the split in the middle and scope 1.
    params.showSkinMask = 1;
    params.compareSplit = 0.5f;
    params.scope = 1;
    // The finished frame is one flat colour, so the right side and the counters can be checked
    // against it.
    auto finished = texture(PixelFormat::rgba8Unorm, 8, 8);
    std::vector<std::uint8_t> colour(8 * 8 * 4);
    for (std::size_t i = 0; i < colour.size(); i += 4) {
        colour[i] = 100;
        colour[i + 1] = 120;
        colour[i + 2] = 140;
        colour[i + 3] = 255;
    }
    ASSERT_TRUE(finished->replaceRegion({0, 0, 0, 8, 8, 1}, 0, colour.data(), 32));
    auto masks = texture(PixelFormat::rgba8Unorm, 1, 1);
    // One mask texel with its first two channels at 255 and its third at 0.
    const std::uint8_t person[4] = {255, 255, 0, 255};
    ASSERT_TRUE(masks->replaceRegion({0, 0, 0, 1, 1, 1}, 0, person, 4));
    auto preview = texture(PixelFormat::bgra8Unorm, 8, 8);
    auto counters = device->newBuffer(2 * qls::kScopeBins * sizeof(std::uint32_t));
    // All five texture slots are used: camera planes at 0 and 1, finished at 2, preview at 3 and
    // masks at 4.
    run("previewOverlay", Size3{8, 8, 1}, [&](ComputeCommandEncoder& e) {
        e.setTexture(luma, 0);
        e.setTexture(chroma, 1);
        e.setTexture(finished, 2);
        e.setTexture(preview, 3);
        e.setTexture(masks, 4);
        e.setBytes(&uniforms, sizeof uniforms, 0);
        e.setBytes(&params, sizeof params, 1);
        e.setBuffer(counters, 0, 2);
    });
    // Right of the split: the finished colour with 0.6 of the magenta (255, 38.25, 204).
    const Codes right = codesAt(*preview, 6, 3);
    EXPECT_NEAR(right.r, 0.4 * 100 + 0.6 * 255.0, 1.0);
    EXPECT_NEAR(right.g, 0.4 * 120 + 0.6 * 38.25, 1.0);
    EXPECT_NEAR(right.b, 0.4 * 140 + 0.6 * 204.0, 1.0);
    // Left of it: the camera picture itself.
    const Codes left = codesAt(*preview, 1, 3);
    EXPECT_NEAR(left.r, r * 255.0, 1.0);
    EXPECT_NEAR(left.g, g * 255.0, 1.0);
    EXPECT_NEAR(left.b, b * 255.0, 1.0);
    // Four counted pixels (0 and 4 in x and y), all of the finished colour, all skin.
    const auto* c = static_cast<const std::uint32_t*>(counters->contents());
    // x = 0 lies left of the split, so pixels there are counted with the finished colour too.
    const qls::uint bin = qls::scopeBin(float3(100 / 255.0f, 120 / 255.0f, 140 / 255.0f), 1);
    EXPECT_EQ(c[bin], 4u);
    EXPECT_EQ(c[qls::kScopeBins + bin], 4u);
}

// Sharpness measures the camera's luma on a camera frame, the staged frame itself in cinema mode:
// a dot that the staged frame no longer has (blurred away) must not come back.
TEST_F(GradeWiring, SharpnessMeasuresTheFrameItGrades) {
    makeFrame(9, 9, [](int) { return 100; });
    // Flat 100 with one brighter texel, 160, in the middle.
    std::vector<std::uint8_t> dot(81, 100);
    dot[4 * 9 + 4] = 160;
    ASSERT_TRUE(luma->replaceRegion({0, 0, 0, 9, 9, 1}, 0, dot.data(), 9));
    grade("processCameraFrame");
    // The identity style's code at the dot, the baseline for sharpening.
    const int plain = codesAt(*output, 4, 4).g;
    qlet::style::Style style;
    style.sharpness = 100;
    uniforms = qlet::pipeline::buildUniforms(style, {});
    // Sharpness 100 must clear the identity flag, or the second run would prove nothing.
    ASSERT_EQ(uniforms.flags & qls::kPipelineIdentity, 0);
    grade("processCameraFrame");
    EXPECT_GT(codesAt(*output, 4, 4).g, plain + 2) << "the dot is sharpened";
    // A flat staged frame, while the camera luma still holds the dot.
    auto staged = texture(PixelFormat::rgba32Float, 9, 9);
    std::vector<float4> flat(81, float4(0.18f, 0.18f, 0.18f, 1.0f));
    ASSERT_TRUE(staged->replaceRegion({0, 0, 0, 9, 9, 1}, 0, flat.data(), 9 * sizeof(float4)));
    grade("processStagedFrame",
          [&](ComputeCommandEncoder& e) { e.setTexture(staged, grade::kStagedTexture); });
    // Equal codes at the dot and two texels to its left show that the camera's dot was not
    // sharpened into the staged frame.
    EXPECT_EQ(codesAt(*output, 4, 4).g, codesAt(*output, 2, 4).g);
}

TEST_F(FrameKernels, DitherToOutputRoundsOrDithersByOneCode) {
    auto frame = texture(PixelFormat::rgba16Float, 16, 16);
    std::vector<std::uint16_t> half(16 * 16 * 4);
    // Red is 0.5, exactly 127.5 codes. Green 1.25 and blue -0.1 lie outside 0..1, and alpha is 1.
    for (int i = 0; i < 16 * 16; ++i) {
        half[4 * i] = tavrilo::gpu::floatToHalf(0.5f);
        half[4 * i + 1] = tavrilo::gpu::floatToHalf(1.25f);
        half[4 * i + 2] = tavrilo::gpu::floatToHalf(-0.1f);
        half[4 * i + 3] = tavrilo::gpu::floatToHalf(1.0f);
    }
    // Half-float texels of 8 bytes each, 16 per row.
    ASSERT_TRUE(frame->replaceRegion({0, 0, 0, 16, 16, 1}, 0, half.data(), 16 * 8));
    auto output = texture(PixelFormat::bgra8Unorm, 16, 16);
    // Flags 0 and 1, passed at buffer 1 after the frame number.
    for (std::int32_t flag : {0, 1}) {
        const std::uint32_t frameNumber = 3;
        run("ditherToOutput", Size3{16, 16, 1}, [&](ComputeCommandEncoder& e) {
            e.setTexture(frame, 0);
            e.setTexture(output, 1);
            e.setBytes(&frameNumber, sizeof frameNumber, 0);
            e.setBytes(&flag, sizeof flag, 1);
        });
        std::set<int> middle;
        for (int i = 0; i < 16 * 16; ++i) {
            const Codes c = codesAt(*output, i % 16, i / 16);
            middle.insert(c.r);
            // Out-of-range channels may land at the nearest end or one code inside it.
            EXPECT_GE(c.g, 254);
            EXPECT_LE(c.b, 1);
            EXPECT_EQ(c.a, 255);
        }
        if (flag == 0) {
            EXPECT_EQ(middle, std::set<int>{128}); // 127.5 rounds to even
        } else {
            EXPECT_EQ(middle, (std::set<int>{127, 128}));
        }
    }
}

TEST_F(FrameKernels, SrgbImageWithANewStyleComesBackWithinOneCode) {
    const int w = 16;
    const int h = 8;
    auto input = texture(PixelFormat::rgba8Unorm, w, h);
    std::vector<std::uint8_t> bytes(std::size_t(w) * h * 4);
    // Alpha bytes are 255; colour bytes step by 29 modulo 256.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i % 4 == 3 ? 255 : std::uint8_t((i * 29 + 7) % 256);
    ASSERT_TRUE(input->replaceRegion({0, 0, 0, w, h, 1}, 0, bytes.data(), w * 4));
    auto output = texture(PixelFormat::rgba8Unorm, w, h);
    const qls::PipelineUniforms u = newStyle();
    const std::uint32_t frameNumber = 11;
    run("renderSrgbImage", Size3{qls::uint(w), qls::uint(h), 1}, [&](ComputeCommandEncoder& e) {
        e.setTexture(input, 0);
        e.setTexture(output, 1);
        e.setBytes(&u, sizeof u, 0);
        e.setBytes(&frameNumber, sizeof frameNumber, 1);
    });
    std::vector<std::uint8_t> got(bytes.size());
    ASSERT_TRUE(output->getBytes(got.data(), w * 4, {0, 0, 0, w, h, 1}, 0));
    // Each byte, alpha included, must come back within one code of the input.
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_LE(std::abs(int(got[i]) - int(bytes[i])), 1) << i;
}

} // namespace

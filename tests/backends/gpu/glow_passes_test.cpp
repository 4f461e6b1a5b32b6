// The glow passes, the side fields and temporal noise reduction: the blur and the prefilters on the
// compute device, and what each pass does to a frame in the engine with the real kernels.
#include "backends/gpu/glow_passes.h"
#include "benchmarks/looks/looks.h"
#include "core/pipeline/uniforms.h"
#include "engine_test_support.h"

#include "backends/gpu/camera_engine.h"
#include "platform/gpu/device.h"
#include "platform/publish/frame_server.h"
#include "platform/video/capture_fake.h"
#include "platform/video/pixel_buffer.h"
#include "shaders/kernels/frame_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

using namespace tavrilo;
using qlet::gpu::GlowPasses;
using qls::float4;

// ---- the passes on the compute device ----

class GlowPassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = gpu::cpu::Device::create({4, nullptr});
        queue = device->newCommandQueue();
        gpu::Error error;
        library = device->newLibrary({qlet::kernels::kernelTable(), {}}, &error);
        ASSERT_TRUE(library) << error.description;
        tavrilo::text::Message text;
        ASSERT_TRUE(passes.create(device, library, text)) << text;
    }

    // A working texture filled with value(x, y) in RGB, alpha 1.
    std::shared_ptr<gpu::Texture> image(int w, int h, const std::function<float(int, int)>& value) {
        auto t = qlet::gpu::makeTexture(device, w, h);
        std::vector<float> texels(std::size_t(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    texels[std::size_t((y * w + x) * 4 + c)] = c == 3 ? 1.0f : value(x, y);
        EXPECT_TRUE(t->replaceRegion(gpu::Region{0, 0, 0, w, h, 1}, 0, texels.data(), std::size_t(w) * 16));
        return t;
    }

    // The passes' inputs for camera planes (the frame's size is the luma plane's).
    static qlet::gpu::FieldInputs
    cameraInputs(const std::shared_ptr<gpu::Texture>& luma, const std::shared_ptr<gpu::Texture>& chroma,
                 const std::shared_ptr<gpu::Texture>& mask, const std::shared_ptr<gpu::Texture>& inputLut,
                 const qls::PipelineUniforms& u, const qls::CameraFrameParams& f) {
        qlet::gpu::FieldInputs in;
        in.luma = luma;
        in.chroma = chroma;
        in.personMask = mask;
        in.inputLut = inputLut;
        in.uniforms = &u;
        in.params = &f;
        in.width = luma->width();
        in.height = luma->height();
        return in;
    }

    void run(const std::function<void(gpu::ComputeCommandEncoder&)>& encode) {
        auto commands = queue->commandBuffer();
        encode(commands->computeCommandEncoder());
        commands->computeCommandEncoder().endEncoding();
        commands->commit();
        commands->waitUntilCompleted();
        ASSERT_EQ(commands->status(), gpu::CommandBufferStatus::completed) << commands->error();
    }

    std::shared_ptr<gpu::Device> device;
    std::shared_ptr<gpu::CommandQueue> queue;
    std::shared_ptr<gpu::Library> library;
    GlowPasses passes;
};

// Halation wider than the narrow layer is the mean of the two blurs: at sigma 1.5 and 3 (a frame
// 1920 wide, halation 12 pixels) an impulse gives 0.5 (gN(i) gN(j) + gW(i) gW(j)), from a script.
TEST_F(GlowPassesTest, WideHalationIsTheMeanOfTheNarrowAndTheWideBlur) {
    passes.prepare(1920, 160);
    const auto& source = passes.glowTexture(GlowPasses::kSource);
    ASSERT_EQ(source->width(), 480);
    ASSERT_EQ(source->height(), 40);
    auto impulse = image(480, 40, [](int x, int y) { return x == 240 && y == 20 ? 1.0f : 0.0f; });
    qls::PipelineUniforms u{};
    u.bloomRadius = 0.01f;
    u.halationRadius = 12.0f / 1920.0f;
    // The impulse goes straight into the glow source.
    std::vector<float> texels(480 * 40 * 4);
    ASSERT_TRUE(impulse->getBytes(texels.data(), 480 * 16, gpu::Region{0, 0, 0, 480, 40, 1}, 0));
    ASSERT_TRUE(source->replaceRegion(gpu::Region{0, 0, 0, 480, 40, 1}, 0, texels.data(), 480 * 16));
    run([&](gpu::ComputeCommandEncoder& e) { passes.encodeBlurs(e, u, 1920); });
    const auto& halation = passes.glowTexture(GlowPasses::kHalation);
    EXPECT_NEAR(tavrilo::gpu::cpu::cpuTexture(halation)->read(240, 20).x, 0.04424904f, 3e-7f);
    EXPECT_NEAR(tavrilo::gpu::cpu::cpuTexture(halation)->read(242, 21).x, 0.01836436f, 3e-7f);
    EXPECT_NEAR(tavrilo::gpu::cpu::cpuTexture(halation)->read(245, 20).x, 0.00234802f, 3e-7f);
    // At the smallest halation there is one blur, the narrow one.
    u.halationRadius = 0.003125f;
    run([&](gpu::ComputeCommandEncoder& e) { passes.encodeBlurs(e, u, 1920); });
    EXPECT_NEAR(tavrilo::gpu::cpu::cpuTexture(halation)->read(240, 20).x, 0.07076224f, 3e-7f);
    EXPECT_NEAR(tavrilo::gpu::cpu::cpuTexture(halation)->read(245, 20).x, 0.00027356f, 3e-8f);
}

TEST_F(GlowPassesTest, WorkingTexturesFollowTheFramesQuarterSize) {
    passes.prepare(1921, 1080);
    const auto first = passes.glowTexture(GlowPasses::kBloom);
    EXPECT_EQ(first->width(), 481);
    EXPECT_EQ(first->height(), 270);
    passes.prepare(1924, 1077); // the same quarter size: nothing is made
    EXPECT_EQ(passes.glowTexture(GlowPasses::kBloom), first);
    passes.prepare(1280, 720);
    for (const auto& t : {passes.glowTexture(GlowPasses::kHalation), passes.protectionField(),
                          passes.cleanField(), passes.recoveryField(), passes.detailField()}) {
        EXPECT_EQ(t->width(), 320);
        EXPECT_EQ(t->height(), 180);
    }
}

// Protection and cleaning, and the glow and the bright area, each pair made from one decode of the
// camera's points when both are on: every field is the very one its pass makes alone.
TEST_F(GlowPassesTest, FieldsMadeTogetherAreTheFieldsMadeAlone) {
    const int w = 150, h = 86; // quarter size 38 x 22: the last block column and row repeat the edge
    std::mt19937 random(7);
    auto plane = [&](gpu::PixelFormat format, int pw, int ph, int channels, int low, int high) {
        auto t = device->newTexture(gpu::TextureDescriptor::texture2D(format, pw, ph));
        std::uniform_int_distribution<int> code(low, high);
        std::vector<std::uint8_t> bytes(std::size_t(pw * ph * channels));
        for (auto& b : bytes)
            b = std::uint8_t(code(random));
        t->replaceRegion(gpu::Region{0, 0, 0, pw, ph, 1}, 0, bytes.data(), std::size_t(pw * channels));
        return t;
    };
    // Light from dark to past white, chroma near skin's, a person mask of varying strength.
    auto luma = plane(gpu::PixelFormat::r8Unorm, w, h, 1, 16, 255);
    auto chroma = plane(gpu::PixelFormat::rg8Unorm, w / 2, h / 2, 2, 105, 160);
    auto mask = plane(gpu::PixelFormat::rgba8Unorm, 17, 9, 4, 0, 255);
    auto noLut =
        device->newTexture(gpu::TextureDescriptor::texture3D(gpu::PixelFormat::rgba16Float, 1, 1, 1));
    qls::CameraFrameParams f{};
    f.ycbcrRange = qls::float4(16.0f / 255.0f, 255.0f / 219.0f, 128.0f / 255.0f, 255.0f / 224.0f);
    f.kr = qls::kBt709Kr;
    f.kb = qls::kBt709Kb;
    f.transfer = qls::kTransferBt709;
    qls::PipelineUniforms all = bench::heavyLookUniforms();
    all.exposureGain *= 2.0f; // bright areas as well as skin
    all.skinProtection = 1.0f;
    all.protectionRadius = 0.01f;
    all.cleanAmount = 0.6f;
    ASSERT_GT(all.skinInverseCov.w, 0.0f);
    ASSERT_GT(all.recoveryAmount, 0.0f);
    ASSERT_GT(all.bloomAmount, 0.0f);
    ASSERT_GT(all.halationAmount, 0.0f);
    // The fields' texels: bloom, halation, protection, clean, recovery.
    auto fields = [&](const qls::PipelineUniforms& u) {
        std::vector<std::vector<float>> out;
        run([&](gpu::ComputeCommandEncoder& e) {
            const qlet::gpu::FieldInputs in = cameraInputs(luma, chroma, mask, noLut, u, f);
            passes.encodeFrame(e, in, nullptr);
        });
        for (const auto& t :
             {passes.glowTexture(GlowPasses::kBloom), passes.glowTexture(GlowPasses::kHalation),
              passes.protectionField(), passes.cleanField(), passes.recoveryField()}) {
            std::vector<float> v;
            for (int y = 0; y < t->height(); ++y)
                for (int x = 0; x < t->width(); ++x)
                    for (int c = 0; c < 3; ++c)
                        v.push_back(gpu::cpu::cpuTexture(t)->read(x, y)[c]);
            out.push_back(v);
        }
        return out;
    };
    const auto together = fields(all);
    auto alone = [&](std::function<void(qls::PipelineUniforms&)> keep) {
        qls::PipelineUniforms u = all;
        u.bloomAmount = u.halationAmount = u.skinProtection = u.cleanAmount = u.recoveryAmount = 0.0f;
        keep(u);
        return fields(u);
    };
    const auto glow = alone([&](qls::PipelineUniforms& u) {
        u.bloomAmount = all.bloomAmount;
        u.halationAmount = all.halationAmount;
    });
    EXPECT_EQ(together[0], glow[0]) << "bloom";
    EXPECT_EQ(together[1], glow[1]) << "halation";
    EXPECT_EQ(together[2], alone([](qls::PipelineUniforms& u) { u.skinProtection = 1.0f; })[2])
        << "protection";
    EXPECT_EQ(together[3], alone([&](qls::PipelineUniforms& u) { u.cleanAmount = all.cleanAmount; })[3])
        << "clean";
    EXPECT_EQ(together[4], alone([&](qls::PipelineUniforms& u) { u.recoveryAmount = all.recoveryAmount; })[4])
        << "recovery";
    // Fields of zeros would prove nothing.
    for (int k = 0; k < 5; ++k)
        EXPECT_GT(*std::max_element(together[std::size_t(k)].begin(), together[std::size_t(k)].end()), 0.01f)
            << k;
}

// ---- skin cleaning through its field ----

// A skin-coloured frame, full-range sRGB Y'CbCr 640 x 96: a redder spot of radius 4 around (160, 48)
// and, on the right, single-pixel pores a little darker than the skin (less than a blemish, which the
// dark-spot test would lift), not redder. The person mask
// marks skin everywhere that may be cleaned. The frame is graded with cleaning at 0 and at 100,
// the clean field made by its prefilter and blur.
TEST_F(GlowPassesTest, CleaningRemovesARedSpotAndKeepsThePores) {
    const int w = 640, h = 96;
    const qls::float4 fullRange(0.0f, 1.0f, 128.0f / 255.0f, 1.0f);
    const qls::float3 skin(0.83f, 0.65f, 0.52f), spot(0.88f, 0.58f, 0.50f), pore(0.815f, 0.64f, 0.51f);
    auto colourAt = [&](int x, int y) {
        if ((x - 160) * (x - 160) + (y - 48) * (y - 48) <= 16) return spot;
        if (x >= 400 && x % 8 == 0 && y % 8 == 0) return pore;
        return skin;
    };
    auto luma = device->newTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::r8Unorm, w, h));
    auto chroma =
        device->newTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rg8Unorm, w / 2, h / 2));
    std::vector<std::uint8_t> y8(std::size_t(w * h)), c8(std::size_t(w * h / 2));
    auto code = [](float v) { return std::uint8_t(std::clamp(std::lround(v * 255.0f), 0L, 255L)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            y8[std::size_t(y * w + x)] = code(qls::rgbToYcbcr709(colourAt(x, y)).x);
    // Chroma of each 2x2 block: the mean of its four pixels.
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) {
            qls::float3 sum(0.0f);
            for (int k = 0; k < 4; ++k)
                sum += qls::rgbToYcbcr709(colourAt(2 * x + k % 2, 2 * y + k / 2));
            c8[std::size_t((y * w / 2 + x) * 2)] = code(sum.y / 4.0f + 128.0f / 255.0f);
            c8[std::size_t((y * w / 2 + x) * 2 + 1)] = code(sum.z / 4.0f + 128.0f / 255.0f);
        }
    luma->replaceRegion(gpu::Region{0, 0, 0, w, h, 1}, 0, y8.data(), std::size_t(w));
    chroma->replaceRegion(gpu::Region{0, 0, 0, w / 2, h / 2, 1}, 0, c8.data(), std::size_t(w));
    auto mask = device->newTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba8Unorm, 1, 1));
    const std::uint8_t skinHere[4] = {255, 255, 0, 255};
    mask->replaceRegion(gpu::Region{0, 0, 0, 1, 1, 1}, 0, skinHere, 4);
    auto noLut =
        device->newTexture(gpu::TextureDescriptor::texture3D(gpu::PixelFormat::rgba16Float, 1, 1, 1));
    qls::CameraFrameParams f{};
    f.ycbcrRange = fullRange;
    f.kr = qls::kBt709Kr;
    f.kb = qls::kBt709Kb;
    f.transfer = qls::kTransferSrgb;
    gpu::Error error;
    auto grade = device->newComputePipelineState(*library, "processCameraFrame", &error);

    auto graded = [&](int clean) {
        qlet::style::Style style;
        style.skinTone.clean = clean;
        qls::PipelineUniforms u = qlet::pipeline::buildUniforms(style, {});
        bench::addSkinModel(u);
        auto output =
            device->newTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba8Unorm, w, h));
        run([&](gpu::ComputeCommandEncoder& e) {
            const qlet::gpu::FieldInputs in = cameraInputs(luma, chroma, mask, noLut, u, f);
            const qlet::gpu::FrameFields fields = passes.encodeFrame(e, in, nullptr);
            EXPECT_EQ(fields.clean != passes.neutral(), clean > 0);
            namespace g = qlet::kernels::grade;
            e.setComputePipelineState(grade);
            e.setTexture(luma, g::kLumaTexture);
            e.setTexture(chroma, g::kChromaTexture);
            e.setTexture(output, g::kOutputTexture);
            e.setTexture(mask, g::kMaskTexture);
            e.setTexture(fields.clean, g::kCleanTexture);
            e.setTexture(noLut, g::kInputLutTexture);
            e.setTexture(noLut, g::kCreativeLutTexture);
            e.setBytes(&u, sizeof u, g::kUniformsBuffer);
            e.setBytes(&f, sizeof f, g::kFrameBuffer);
            e.dispatchThreads(gpu::Size3{std::uint32_t(w), std::uint32_t(h), 1},
                              qlet::kernels::kFrameThreadgroup);
        });
        return output;
    };
    const auto plain = graded(0);
    const auto cleaned = graded(100);
    auto redness = [](const gpu::Texture& texture, int x, int y) {
        const float4 v = gpu::cpu::cpuTexture(&texture)->read(x, y);
        return v.x - v.y; // red over green, 0..1
    };
    // The spot was 0.12 redder than the skin (0.30 against 0.18): at least two thirds of that goes.
    const float skinRed = redness(*plain, 100, 48);
    EXPECT_NEAR(redness(*plain, 160, 48) - skinRed, 0.12f, 0.02f);
    EXPECT_LT(redness(*cleaned, 160, 48) - redness(*cleaned, 100, 48), 0.04f);
    // The skin around keeps its colour.
    EXPECT_NEAR(tavrilo::gpu::cpu::cpuTexture(cleaned)->read(100, 48).y,
                tavrilo::gpu::cpu::cpuTexture(plain)->read(100, 48).y, 2.0f / 255.0f);
    // A pore keeps most of its darkness.
    const float darkness = tavrilo::gpu::cpu::cpuTexture(plain)->read(404, 48).y -
                           tavrilo::gpu::cpu::cpuTexture(plain)->read(400, 48).y;
    EXPECT_GT(darkness, 0.007f);
    EXPECT_GE(tavrilo::gpu::cpu::cpuTexture(cleaned)->read(404, 48).y -
                  tavrilo::gpu::cpu::cpuTexture(cleaned)->read(400, 48).y,
              0.8f * darkness);
}

// ---- the passes in the frame loop ----

class PassesInTheEngine : public ::testing::Test {
protected:
    std::shared_ptr<QLCameraEngine> make() {
        QLCameraEngine::Options options;
        options.makeDevice = [] { return gpu::cpu::Device::create({4, nullptr}); };
        options.captureSystem = std::make_shared<platform::FakeCaptureSystem>();
        options.frameServers = std::make_shared<platform::InProcessFrameServers>();
        options.defaults = std::make_shared<platform::UserDefaults>();
        options.thermalState = [] { return 0; };
        options.lowPowerMode = [] { return false; };
        test::withoutModels(options);
        QLError error;
        auto engine = QLCameraEngine::createWithError(options, &error);
        EXPECT_TRUE(engine) << error.description;
        if (engine) engine->setSyphonEnabled(false);
        return engine;
    }

    // An 8-bit video-range frame with luma(x, y) and neutral chroma (plus chroma(x, y) when given).
    static std::shared_ptr<platform::PixelBuffer> frame(int w, int h,
                                                        const std::function<int(int, int)>& luma,
                                                        const std::function<int(int, int)>& chroma = {}) {
        auto made = platform::PixelBuffer::make(platform::kPixelFormat420v, w, h);
        EXPECT_TRUE(made.buffer) << made.error;
        auto& b = *made.buffer;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.planeData(0)[b.bytesPerRow(0) * std::size_t(y) + std::size_t(x)] =
                    std::uint8_t(std::clamp(luma(x, y), 0, 255));
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w; ++x)
                b.planeData(1)[b.bytesPerRow(1) * std::size_t(y) + std::size_t(x)] =
                    std::uint8_t(std::clamp(chroma ? chroma(x, y) : 128, 0, 255));
        return made.buffer;
    }

    // BGRA of the finished frame.
    struct Picture {
        int width = 0;
        std::vector<std::uint8_t> bgra;
        int channel(int x, int y, int c) const { return bgra[std::size_t((y * width + x) * 4 + c)]; }
        int red(int x, int y) const { return channel(x, y, 2); }
        int green(int x, int y) const { return channel(x, y, 1); }
        int blue(int x, int y) const { return channel(x, y, 0); }
    };
    static Picture runFrame(QLCameraEngine& engine, const std::shared_ptr<platform::PixelBuffer>& buffer) {
        const auto before = engine.latestFrame();
        engine.captureQueue()->sync([&] { engine.processCameraPixels(buffer, 0); });
        EXPECT_TRUE(test::eventually([&] { return engine.latestFrame() != before; }));
        auto out = engine.latestFrame();
        Picture p;
        if (!out) return p;
        p.width = out->width();
        p.bgra.resize(std::size_t(out->width() * out->height() * 4));
        EXPECT_TRUE(out->getBytes(p.bgra.data(), std::size_t(out->width()) * 4,
                                  gpu::Region{0, 0, 0, out->width(), out->height(), 1}, 0));
        return p;
    }
};

// Dark on the left, white on the right, edge at x = 128.
int halfBright(int x, int) { return x < 128 ? 30 : 235; }

TEST_F(PassesInTheEngine, BloomAddsOnlyTheLightThatSpillsOverTheEdge) {
    auto engine = make();
    ASSERT_TRUE(engine);
    auto buffer = frame(256, 64, halfBright);
    const Picture plain = runFrame(*engine, buffer);
    engine->setSetting("bloom.amount", 100);
    engine->setSetting("bloom.size", 100);
    const Picture bloom = runFrame(*engine, buffer);
    // Inside the white area the blur is the area's own light: nothing is added.
    EXPECT_NEAR(bloom.green(200, 32), plain.green(200, 32), 2);
    EXPECT_NEAR(bloom.green(250, 5), plain.green(250, 5), 2);
    // The dark side near the edge gets the light that spills over; far from it, none reaches.
    EXPECT_GT(bloom.green(125, 32), plain.green(125, 32) + 15);
    EXPECT_GT(bloom.green(125, 32), bloom.green(110, 32));
    EXPECT_NEAR(bloom.green(20, 32), plain.green(20, 32), 2);
}

TEST_F(PassesInTheEngine, HalationIsAPeachEdgeWhereBrightMeetsDark) {
    auto engine = make();
    ASSERT_TRUE(engine);
    auto buffer = frame(256, 64, halfBright);
    const Picture plain = runFrame(*engine, buffer);
    engine->setSetting("halation.amount", 100);
    engine->setSetting("halation.size", 100);
    const Picture halo = runFrame(*engine, buffer);
    const int dr = halo.red(126, 32) - plain.red(126, 32);
    const int dg = halo.green(126, 32) - plain.green(126, 32);
    const int db = halo.blue(126, 32) - plain.blue(126, 32);
    EXPECT_GT(dr, 10);
    EXPECT_GT(dr, dg);
    EXPECT_GT(dg, db);
    // Not inside the bright area, not far out in the dark.
    for (int x : {200, 20}) {
        EXPECT_NEAR(halo.red(x, 32), plain.red(x, 32), 2) << x;
        EXPECT_NEAR(halo.blue(x, 32), plain.blue(x, 32), 2) << x;
    }
}

TEST_F(PassesInTheEngine, RecoveryDarkensALargeBrightAreaAndLeavesACatchLight) {
    auto engine = make();
    ASSERT_TRUE(engine);
    // Grey at 110 with a large bright area on the right and a 2x2 catch-light on the left.
    auto buffer = frame(256, 128, [](int x, int y) {
        if (x >= 150) return 225;
        if (x >= 40 && x < 42 && y >= 64 && y < 66) return 225;
        return 110;
    });
    const Picture plain = runFrame(*engine, buffer);
    engine->setSetting("highlightRecovery", 100);
    const Picture recovered = runFrame(*engine, buffer);
    EXPECT_LT(recovered.green(210, 64), plain.green(210, 64) - 20);
    EXPECT_NEAR(recovered.green(40, 64), plain.green(40, 64), 3);
    EXPECT_NEAR(recovered.green(41, 65), plain.green(41, 65), 3);
    EXPECT_NEAR(recovered.green(90, 64), plain.green(90, 64), 2); // grey stays
}

// The texture slider compares each small neighbourhood with the blurred area around it: flat areas
// stay as they are, fine detail gains contrast.
TEST_F(PassesInTheEngine, TheTextureSliderRaisesDetailAndLeavesFlatAreas) {
    auto engine = make();
    ASSERT_TRUE(engine);
    auto buffer =
        frame(256, 64, [](int x, int y) { return x < 128 ? 120 : ((x / 2 + y / 2) % 2 ? 128 : 112); });
    const Picture plain = runFrame(*engine, buffer);
    engine->setSetting("textureDetail", 100);
    const Picture detail = runFrame(*engine, buffer);
    auto spread = [](const Picture& p) {
        int low = 255, high = 0;
        for (int y = 24; y < 40; ++y)
            for (int x = 180; x < 200; ++x) {
                low = std::min(low, p.green(x, y));
                high = std::max(high, p.green(x, y));
            }
        return high - low;
    };
    EXPECT_GT(spread(detail), spread(plain) + 3);
    EXPECT_NEAR(detail.green(60, 32), plain.green(60, 32), 2);
}

// ---- noise reduction ----

double deviation(const std::vector<int>& v) {
    double mean = 0;
    for (int x : v)
        mean += x;
    mean /= double(v.size());
    double sum = 0;
    for (int x : v)
        sum += (x - mean) * (x - mean);
    return std::sqrt(sum / double(v.size()));
}

TEST_F(PassesInTheEngine, NoiseReductionLowersTheNoiseOfAStaticScene) {
    auto engine = make();
    ASSERT_TRUE(engine);
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 4.0f);
    auto noisy = [&] {
        std::vector<int> codes(128 * 64);
        for (int& c : codes)
            c = 100 + int(std::lround(noise(random)));
        return frame(128, 64, [codes](int x, int y) { return codes[std::size_t(y * 128 + x)]; });
    };
    auto centre = [](const Picture& p) {
        std::vector<int> v;
        for (int y = 8; y < 56; ++y)
            for (int x = 8; x < 120; ++x)
                v.push_back(p.green(x, y));
        return v;
    };
    const double before = deviation(centre(runFrame(*engine, noisy())));
    engine->setDenoiseStrength(60);
    Picture last;
    for (int i = 0; i < 20; ++i)
        last = runFrame(*engine, noisy());
    const double after = deviation(centre(last));
    // A recursive filter keeping 0.51 of the previous result leaves the noise at
    // sqrt(0.49^2 / (1 - 0.51^2)) = 0.57 of its deviation where nothing moves.
    EXPECT_LT(after, 0.75 * before) << before << " -> " << after;
    EXPECT_GT(after, 0.4 * before) << before << " -> " << after;
    EXPECT_GT(before, 3.0);
}

TEST_F(PassesInTheEngine, NoiseReductionLeavesNoTrailBehindAMovingEdge) {
    auto engine = make();
    ASSERT_TRUE(engine);
    engine->setDenoiseStrength(60);
    auto edgeAt = [](int edge) { return [edge](int x, int) { return x < edge ? 60 : 180; }; };
    Picture moving;
    for (int i = 0; i < 8; ++i)
        moving = runFrame(*engine, frame(128, 32, edgeAt(24 + 8 * i)));
    // The last frame's edge is at 80; everything the edge swept over shows the new frame at once.
    engine->setDenoiseStrength(0);
    const Picture truth = runFrame(*engine, frame(128, 32, edgeAt(80)));
    int worst = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x)
            worst = std::max(worst, std::abs(moving.green(x, y) - truth.green(x, y)));
    EXPECT_LE(worst, 2);
}

} // namespace

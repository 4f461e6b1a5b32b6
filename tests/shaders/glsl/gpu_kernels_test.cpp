// The GPU kernel text: how it is joined, how it compiles and fails, and the frame kernels on a Vulkan
// device against the CPU device's scalar reference. CTest pins the driver to Mesa's lavapipe (a
// Vulkan device on the CPU) so these run on any machine, with the validation layer on: whatever
// it reports as an error fails the test. One device and one pipeline per kernel serve the whole
// process (lavapipe spends up to a second making a pipeline).
#include "backends/gpu/pipelines.h"
#include "backends/gpu/vulkan_pipelines.h"
#include "benchmarks/looks/looks.h"
#include "core/colorscience/colorscience.h"
#include "platform/gpu/device.h"
#include "platform/gpu/vulkan_device.h"
#include "qls_composition.h"
#include "qls_frame.h"
#include "qls_pipeline.h"
#include "shaders/glsl/kernel_source.h"
#include "shaders/kernels/frame_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using qls::float4;
using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::Size3;
using tavrilo::gpu::TextureDescriptor;
namespace vk = tavrilo::gpu::vulkan;
namespace grade = qlet::kernels::grade;

// ---- the text ----

std::vector<std::string> matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        found.push_back((*it)[1]);
    return found;
}

TEST(KernelText, InlinesEachHeaderOnceInIncludeOrder) {
    const std::string text(qlet::kernels::gpuKernelSource());
    EXPECT_EQ(std::strlen(qlet::kernels::kGpuKernelSource), text.size()) << "one NUL, at the end";
    EXPECT_EQ(text.rfind("//", 0), 0u) << "a short comment comes first";
    const std::vector<std::string> begun = matches(text, std::regex(R"(// ==== (qls_\w+\.h) ====\n)"));
    const std::vector<std::string> ended = matches(text, std::regex(R"(// ==== end of (qls_\w+\.h) ====\n)"));
    // Depth first: a header's own includes come inside it, the first time they are met.
    const std::vector<std::string> expected{
        "qls_composition.h", "qls_compat.h", "qls_compat_glsl.h", "qls_lanes.h",
        "qls_denoise.h",     "qls_dither.h", "qls_color.h",       "qls_dof.h",
        "qls_frame.h",       "qls_lut.h",    "qls_makeup.h",      "qls_gamut.h",
        "qls_pipeline.h",    "qls_scope.h",  "qls_skin_check.h",  "qls_texture.h"};
    EXPECT_EQ(begun, expected);
    std::vector<std::string> sortedBegun = begun, sortedEnded = ended;
    std::sort(sortedBegun.begin(), sortedBegun.end());
    std::sort(sortedEnded.begin(), sortedEnded.end());
    EXPECT_EQ(sortedBegun, sortedEnded);
    // Later includes are one-line comments; no quoted include is left for the GPU compiler.
    EXPECT_NE(text.find("// qls_color.h: included above\n"), std::string::npos);
    EXPECT_NE(text.find("// qls_compat.h: included above\n"), std::string::npos);
    EXPECT_EQ(text.find("#include \""), std::string::npos);
    // The compiler's messages name the header and its own line.
    EXPECT_NE(text.find("#line 1 \"qls_pipeline.h\"\n"), std::string::npos);
    // The host's spellings GLSL has no word for are gone.
    EXPECT_EQ(text.find("qls::"), std::string::npos);
    EXPECT_EQ(text.find("\nnamespace qls {"), std::string::npos);
    EXPECT_NE(text.find("const float kHslCenters[8] = float[8]("), std::string::npos);
    // The engine's eight kernels are in it.
    for (std::string_view kernel : qlet::gpu::kEngineKernels)
        EXPECT_NE(text.find("\n#ifdef QLS_KERNEL_" + std::string(kernel) + "\n"), std::string::npos)
            << kernel;
}

// ---- one device for the process ----

class Gpu {
public:
    static Gpu& get() {
        static Gpu gpu;
        return gpu;
    }
    std::shared_ptr<vk::Device> device;
    std::shared_ptr<vk::CommandQueue> queue;
    std::shared_ptr<vk::Library> library;
    std::string failure;

    std::shared_ptr<vk::ComputePipelineState> pipeline(std::string_view name) {
        auto& p = pipelines[std::string(name)];
        if (!p) {
            std::string error;
            p = qlet::gpu::vulkan::createComputePipeline(device, library, name, error);
            EXPECT_TRUE(p) << error;
        }
        return p;
    }

private:
    Gpu() {
        vk::DeviceOptions options;
        options.allowCpuDevice = true;
        options.validation = true;
        device = vk::Device::create(options, failure);
        if (!device) return;
        queue = device->newCommandQueue();
        library = qlet::gpu::vulkan::createPipelineLibrary(device, qlet::kernels::gpuKernelSource(), failure);
    }
    std::map<std::string, std::shared_ptr<vk::ComputePipelineState>> pipelines;
};

class GpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gpu& gpu = Gpu::get();
        ASSERT_TRUE(gpu.device && gpu.library) << gpu.failure;
        device = gpu.device;
        errorsBefore = device->validationErrors();
    }
    void TearDown() override {
        EXPECT_EQ(device->validationErrors(), errorsBefore) << device->firstValidationError();
    }
    std::shared_ptr<vk::Device> device;
    int errorsBefore = 0;
};

// ---- compiling and its failures ----

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

TEST_F(GpuTest, TheLibraryFindsTheEnginesKernels) {
    for (std::string_view kernel : qlet::gpu::kEngineKernels)
        EXPECT_TRUE(Gpu::get().library->hasFunction(kernel)) << kernel;
    EXPECT_FALSE(Gpu::get().library->hasFunction("processLinearBuffer"));
}

TEST_F(GpuTest, EveryKernelOfTheTextCompiles) {
    for (std::string_view kernel : qlet::gpu::kEngineKernels) {
        tavrilo::gpu::SpirvModule module;
        std::string error;
        EXPECT_TRUE(tavrilo::gpu::compileComputeShader(qlet::kernels::gpuKernelSource(), "kernels",
                                                       {"QLS_KERNEL_" + std::string(kernel)}, module, error))
            << kernel << ": " << error;
        EXPECT_GT(module.words.size(), 100u) << kernel;
    }
}

TEST_F(GpuTest, AKernelRemovedFromTheTextIsNotFound) {
    const std::string text =
        replaced(std::string(qlet::kernels::gpuKernelSource()), "#ifdef QLS_KERNEL_composeFrame\n",
                 "#ifdef QLS_KERNEL_composeFrameGone\n");
    std::string error;
    auto library = qlet::gpu::vulkan::createPipelineLibrary(device, text, error);
    ASSERT_TRUE(library) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(qlet::gpu::vulkan::createComputePipeline(device, library, "composeFrame", error));
    EXPECT_EQ(error, "kernel not found: composeFrame");
    // Of two missing kernels, the one asked for later is reported.
    const std::string_view names[] = {"composeFrame", "previewOverlayGone"};
    std::shared_ptr<vk::ComputePipelineState> pipelines[2];
    EXPECT_FALSE(qlet::gpu::vulkan::createPipelines(device, library, names, pipelines, error));
    EXPECT_EQ(error, "kernel not found: previewOverlayGone");
    EXPECT_FALSE(pipelines[0]);
    EXPECT_FALSE(pipelines[1]);
}

TEST_F(GpuTest, ATextThatDoesNotCompileSaysWhereAndMakesNoLibrary) {
    const std::string text = replaced(
        std::string(qlet::kernels::gpuKernelSource()), "QLS_FN real luminance709(real3 rgb) {",
        "QLS_FN real luminance709(real3 rgb) { return notDeclared; }\nQLS_FN real unused(real3 rgb) {");
    std::string error;
    double milliseconds = -1.0;
    EXPECT_FALSE(qlet::gpu::vulkan::createPipelineLibrary(device, text, error, &milliseconds));
    EXPECT_EQ(error.rfind("shader compilation failed: qls_color.h:", 0), 0u) << error;
    EXPECT_NE(error.find("error"), std::string::npos) << error;
    EXPECT_NE(error.find("notDeclared"), std::string::npos) << error;
    EXPECT_GT(milliseconds, 0.0);
}

TEST_F(GpuTest, ATextWithWarningsStillGivesEveryPipeline) {
    const std::string text = replaced(std::string(qlet::kernels::gpuKernelSource()), "#define QLS_GLSL 1\n",
                                      "#extension GL_EXT_not_an_extension : warn\n#define QLS_GLSL 1\n");
    tavrilo::gpu::SpirvModule module;
    std::string error;
    ASSERT_TRUE(
        tavrilo::gpu::compileComputeShader(text, "kernels", {"QLS_KERNEL_ditherToOutput"}, module, error))
        << error;
    EXPECT_GT(module.warnings, 0u);
    auto library = qlet::gpu::vulkan::createPipelineLibrary(device, text, error);
    ASSERT_TRUE(library);
    const std::string_view names[] = {"ditherToOutput", "linearForSrgbClient"};
    std::shared_ptr<vk::ComputePipelineState> pipelines[2];
    EXPECT_TRUE(qlet::gpu::vulkan::createPipelines(device, library, names, pipelines, error));
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_TRUE(pipelines[0] && pipelines[1]);
}

// ---- the frame kernels against the reference ----

struct Format {
    int bits; // 8, or 10 in the high bits of 16-bit words
    bool full;
    int transfer;
};

std::string formatName(const Format& f) {
    static const char* transfers[] = {"sRGB", "BT.709", "BT.2020", "HLG", "PQ", "LUT"};
    return std::to_string(f.bits) + "-bit " + (f.full ? "full " : "video ") + transfers[f.transfer];
}

// A frame on both devices: the CPU device's textures and the same bytes on the GPU.
class FrameKernels : public GpuTest, public ::testing::WithParamInterface<Format> {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        const auto targets = qlet::kernels::laneTargets();
        qlet::kernels::useLaneTargets(targets.back().bits); // the scalar reference
        cpu = tavrilo::gpu::Device::create({2, nullptr});
        cpuQueue = cpu->newCommandQueue();
        tavrilo::gpu::Error error;
        cpuLibrary = cpu->newLibrary(qlet::kernels::kernelTable(), &error);
        ASSERT_TRUE(cpuLibrary) << error.description;
    }
    void TearDown() override {
        qlet::kernels::useLaneTargets(0);
        GpuTest::TearDown();
    }

    struct Pair {
        std::shared_ptr<tavrilo::gpu::Texture> cpu;
        std::shared_ptr<vk::Texture> gpu;
    };

    Pair texture(PixelFormat format, int w, int h, const void* bytes = nullptr, std::size_t rowBytes = 0) {
        auto d = TextureDescriptor::texture2D(format, w, h);
        d.usage = tavrilo::gpu::usageShaderRead | tavrilo::gpu::usageShaderWrite;
        Pair p{cpu->newTexture(d), device->newTexture(d)};
        EXPECT_TRUE(p.cpu && p.gpu) << tavrilo::gpu::pixelFormatName(format);
        if (bytes && p.cpu && p.gpu) {
            EXPECT_TRUE(p.cpu->replaceRegion({0, 0, 0, w, h, 1}, 0, bytes, rowBytes));
            EXPECT_TRUE(p.gpu->replaceRegion({0, 0, 0, w, h, 1}, 0, bytes, rowBytes));
        }
        return p;
    }

    // Random planes with gradients, a person mask with a skin ellipse, quarter-size side fields
    // and a 15-point creative LUT.
    void makeFrame(int w, int h) {
        width = w;
        height = h;
        const Format f = GetParam();
        std::mt19937 random(std::uint32_t(w * 131 + h));
        const bool wide = f.bits > 8;
        const int maxCode = (1 << f.bits) - 1;
        std::uniform_int_distribution<int> code(0, maxCode);
        const int cw = (w + 1) / 2;
        const int ch = (h + 1) / 2;
        auto lumaAt = [&](int x) {
            return std::clamp(int(maxCode * (0.1 + 0.8 * x / double(w))) + code(random) / 16 - maxCode / 32,
                              0, maxCode);
        };
        auto chromaAt = [&](int x, int y, int which) {
            const double t = which == 0 ? x / double(cw) : y / double(ch);
            return std::clamp(int(maxCode * (0.25 + 0.5 * t)) + code(random) / 8 - maxCode / 16, 0, maxCode);
        };
        std::vector<std::uint16_t> l16(std::size_t(w) * h), c16(std::size_t(cw) * ch * 2);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                l16[std::size_t(y) * w + x] = std::uint16_t(lumaAt(x));
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                for (int k = 0; k < 2; ++k)
                    c16[(std::size_t(y) * cw + x) * 2 + k] = std::uint16_t(chromaAt(x, y, k));
        if (wide) {
            for (auto& v : l16)
                v = std::uint16_t(v << 6);
            for (auto& v : c16)
                v = std::uint16_t(v << 6);
            luma = texture(PixelFormat::r16Unorm, w, h, l16.data(), std::size_t(w) * 2);
            chroma = texture(PixelFormat::rg16Unorm, cw, ch, c16.data(), std::size_t(cw) * 4);
        } else {
            std::vector<std::uint8_t> l8(l16.begin(), l16.end()), c8(c16.begin(), c16.end());
            luma = texture(PixelFormat::r8Unorm, w, h, l8.data(), std::size_t(w));
            chroma = texture(PixelFormat::rg8Unorm, cw, ch, c8.data(), std::size_t(cw) * 2);
        }
        params = qls::CameraFrameParams{};
        params.ycbcrRange = qlet::colorscience::ycbcrRangeParameters(
            wide ? 16 : 8,
            f.full ? qlet::colorscience::YCbCrRange::Full : qlet::colorscience::YCbCrRange::Video);
        params.kr = qls::kBt709Kr;
        params.kb = qls::kBt709Kb;
        params.transfer = f.transfer;
        params.dither = 1;
        params.frame = 7;

        const int mw = 29;
        const int mh = 17;
        std::vector<std::uint8_t> m(std::size_t(mw) * mh * 4);
        for (int y = 0; y < mh; ++y) {
            for (int x = 0; x < mw; ++x) {
                const double dx = (x - mw / 2.0) / mw;
                const double dy = (y - mh / 2.0) / mh;
                std::uint8_t* p = &m[(std::size_t(y) * mw + x) * 4];
                p[0] = 0;
                p[1] = std::uint8_t(std::clamp(255.0 * (1.0 - (dx * dx + dy * dy) * 6.0), 0.0, 255.0));
                p[2] = x < 4 && y < 4 ? 255 : 0;
                p[3] = 255;
            }
        }
        masks = texture(PixelFormat::rgba8Unorm, mw, mh, m.data(), std::size_t(mw) * 4);
        const int qw = (w + 3) / 4;
        const int qh = (h + 3) / 4;
        auto field = [&](float4 value) {
            std::vector<std::uint16_t> texels(std::size_t(qw) * qh * 4);
            for (int y = 0; y < qh; ++y)
                for (int x = 0; x < qw; ++x)
                    for (int c = 0; c < 4; ++c)
                        texels[(std::size_t(y) * qw + x) * 4 + c] = tavrilo::gpu::floatToHalf(
                            value[c] * float(x + 1) / float(qw) * (0.6f + 0.4f * float(y) / float(qh)));
            return texture(PixelFormat::rgba16Float, qw, qh, texels.data(), std::size_t(qw) * 8);
        };
        bloom = field(float4(0.9f, 0.8f, 0.6f, 1.0f));
        halation = field(float4(0.7f, 0.5f, 0.4f, 1.0f));
        protection = field(float4(0.8f, 0.0f, 0.0f, 1.0f));
        clean = field(float4(0.4f, 0.02f, 0.7f, 1.0f));
        recovery = field(float4(0.4f, 0.5f, 0.3f, 1.0f));
        detailArea = field(float4(0.6f, 0.0f, 0.0f, 1.0f));
        const int n = 15;
        std::vector<std::uint16_t> table(std::size_t(n) * n * n * 4);
        for (int b = 0; b < n; ++b)
            for (int g = 0; g < n; ++g)
                for (int r = 0; r < n; ++r) {
                    const float4 v(std::pow(float(r) / (n - 1), 0.9f), 0.95f * float(g) / (n - 1),
                                   0.85f * float(b) / (n - 1) + 0.06f, 1.0f);
                    for (int c = 0; c < 4; ++c)
                        table[((std::size_t(b) * n + g) * n + r) * 4 + c] = tavrilo::gpu::floatToHalf(v[c]);
                }
        const auto d3 = TextureDescriptor::texture3D(PixelFormat::rgba16Float, n, n, n);
        lut = {cpu->newTexture(d3), device->newTexture(d3)};
        ASSERT_TRUE(lut.cpu && lut.gpu);
        ASSERT_TRUE(lut.cpu->replaceRegion({0, 0, 0, n, n, n}, 0, table.data(), std::size_t(n) * 8,
                                           std::size_t(n) * n * 8));
        ASSERT_TRUE(lut.gpu->replaceRegion({0, 0, 0, n, n, n}, 0, table.data(), std::size_t(n) * 8,
                                           std::size_t(n) * n * 8));
        lutSize = float(n);
        staged = texture(PixelFormat::rgba16Float, w, h);
    }

    // Binds textures and parameter blocks the same way on both devices.
    struct Binder {
        std::function<void(int, const Pair&)> texture;
        std::function<void(const void*, std::size_t, int)> bytes;
    };

    // Runs a kernel on both devices; `bind` gets a binder for each in turn.
    void run(const std::string& kernel, Size3 grid, const std::function<void(const Binder&)>& bind) {
        {
            tavrilo::gpu::Error error;
            auto function = cpuLibrary->newFunction(kernel);
            ASSERT_TRUE(function) << kernel;
            auto state = cpu->newComputePipelineState(*function, &error);
            auto commands = cpuQueue->commandBuffer();
            auto& e = commands->computeCommandEncoder();
            e.setComputePipelineState(state);
            bind(Binder{[&](int i, const Pair& t) { e.setTexture(t.cpu, i); },
                        [&](const void* b, std::size_t n, int i) { e.setBytes(b, n, i); }});
            e.dispatchThreads(grid, qlet::kernels::kFrameThreadgroup);
            e.endEncoding();
            commands->commit();
            commands->waitUntilCompleted();
            ASSERT_EQ(commands->status(), tavrilo::gpu::CommandBufferStatus::completed) << commands->error();
        }
        auto pipeline = Gpu::get().pipeline(kernel);
        ASSERT_TRUE(pipeline);
        auto commands = Gpu::get().queue->commandBuffer();
        commands->setComputePipelineState(pipeline);
        bind(Binder{[&](int i, const Pair& t) { commands->setTexture(t.gpu, i); },
                    [&](const void* b, std::size_t n, int i) { commands->setBytes(b, n, i); }});
        commands->dispatchThreads(grid);
        bool handled = false;
        commands->addCompletedHandler([&](vk::CommandBuffer&) { handled = true; });
        commands->commit();
        commands->waitUntilCompleted();
        ASSERT_EQ(commands->status(), tavrilo::gpu::CommandBufferStatus::completed) << commands->error();
        // The handler runs on the completion thread after the status turns; give it its moment.
        for (int i = 0; i < 1000 && !handled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(handled);
    }

    void bindGrade(const Binder& b, const qls::PipelineUniforms& u, const qls::CameraFrameParams& f,
                   const Pair& output) {
        b.texture(grade::kLumaTexture, luma);
        b.texture(grade::kChromaTexture, chroma);
        b.texture(grade::kOutputTexture, output);
        b.texture(grade::kMaskTexture, masks);
        b.texture(grade::kBloomTexture, bloom);
        b.texture(grade::kHalationTexture, halation);
        b.texture(grade::kStagedTexture, staged);
        b.texture(grade::kProtectionTexture, protection);
        b.texture(grade::kCleanTexture, clean);
        b.texture(grade::kRecoveryTexture, recovery);
        b.texture(grade::kDetailTexture, detailArea);
        b.texture(grade::kCreativeLutTexture, lut);
        b.texture(grade::kInputLutTexture, lut);
        b.bytes(&u, sizeof u, grade::kUniformsBuffer);
        b.bytes(&f, sizeof f, grade::kFrameBuffer);
    }

    // Both devices' bytes of a texture.
    static std::vector<std::uint8_t> bytesOf(const tavrilo::gpu::Texture& t) {
        const std::size_t row = std::size_t(t.width()) * tavrilo::gpu::bytesPerPixel(t.pixelFormat());
        std::vector<std::uint8_t> v(row * std::size_t(t.height()));
        EXPECT_TRUE(t.getBytes(v.data(), row, {0, 0, 0, t.width(), t.height(), 1}, 0));
        return v;
    }
    static std::vector<std::uint8_t> bytesOf(const vk::Texture& t) {
        const std::size_t row = std::size_t(t.width()) * tavrilo::gpu::bytesPerPixel(t.pixelFormat());
        std::vector<std::uint8_t> v(row * std::size_t(t.height()));
        EXPECT_TRUE(t.getBytes(v.data(), row, {0, 0, 0, t.width(), t.height(), 1}, 0));
        return v;
    }

    // 8-bit outputs: every channel within one code, and at most 0.1% of them off at all.
    void expectCodesClose(const Pair& output, const std::string& what) {
        const auto expected = bytesOf(*output.cpu);
        const auto got = bytesOf(*output.gpu);
        ASSERT_EQ(expected.size(), got.size());
        std::size_t off = 0, far = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const int d = std::abs(int(expected[i]) - int(got[i]));
            if (d > 0) ++off;
            if (d > 1 && ++far <= 5)
                ADD_FAILURE() << what << " byte " << i << " (texel " << i / 4 % std::size_t(width) << ","
                              << i / 4 / std::size_t(width) << " channel " << i % 4
                              << "): " << int(expected[i]) << " vs " << int(got[i]);
        }
        EXPECT_EQ(far, 0u) << what;
        EXPECT_LE(double(off), 0.001 * double(got.size()) + 0.5)
            << what << ": " << off << " of " << got.size();
        RecordProperty(what + " channels off by one", int(off));
    }

    std::shared_ptr<tavrilo::gpu::Device> cpu;
    std::shared_ptr<tavrilo::gpu::CommandQueue> cpuQueue;
    std::shared_ptr<tavrilo::gpu::Library> cpuLibrary;
    int width = 0;
    int height = 0;
    Pair luma, chroma, masks, bloom, halation, protection, clean, recovery, detailArea, lut, staged;
    float lutSize = 0.0f;
    qls::CameraFrameParams params{};
};

struct Look {
    std::string name;
    qls::PipelineUniforms uniforms;
};

std::vector<Look> looks() {
    return {{"new style", tavrilo::bench::newStyleUniforms()},
            {"typical", tavrilo::bench::typicalLookUniforms()},
            {"heavy", tavrilo::bench::heavyLookUniforms()}};
}

TEST_P(FrameKernels, TheGradeMatchesTheReference) {
    const Size3 size{37, 9, 1};
    makeFrame(int(size.width), int(size.height));
    for (const Look& look : looks()) {
        for (int variant = 0; variant < 2; ++variant) {
            qls::PipelineUniforms u = look.uniforms;
            u.lutAmount = look.name == "new style" ? 0.0f : 0.7f;
            u.lutSize = lutSize;
            qls::CameraFrameParams f = params;
            // The second pass: the compare split and the skin-mask view.
            if (variant == 1) {
                f.compareSplit = 0.4f;
                f.showSkinMask = 1;
            }
            const std::string what =
                formatName(GetParam()) + " " + look.name + " variant " + std::to_string(variant);
            SCOPED_TRACE(what);
            Pair output = texture(PixelFormat::bgra8Unorm, width, height);
            run("processCameraFrame", size, [&](const Binder& b) { bindGrade(b, u, f, output); });
            expectCodesClose(output, what);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, FrameKernels,
                         ::testing::Values(Format{8, false, qls::kTransferBt709},
                                           Format{8, true, qls::kTransferSrgb},
                                           Format{10, false, qls::kTransferHlg2020},
                                           Format{10, true, qls::kTransferPq2020}),
                         [](const ::testing::TestParamInfo<Format>& info) {
                             std::string name = formatName(info.param);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace

// The GPU kernel text: how it is joined, how it compiles and fails, and the frame kernels on a Vulkan
// device against the CPU device's scalar reference (see gpu_kernel_fixture.h).
#include "backends/gpu/device_self_test.h"
#include "backends/gpu/pipelines.h"
#include "benchmarks/looks/looks.h"
#include "core/pipeline/composition.h"
#include "platform/gpu/device.h"
#include "platform/gpu/vulkan_device.h"
#include "qls_composition.h"
#include "qls_frame.h"
#include "qls_pipeline.h"
#include "qls_scope.h"
#include "qls_texture.h"
#include "shaders/glsl/kernel_source.h"
#include "shaders/kernels/frame_kernels.h"
#include "tests/shaders/glsl/gpu_kernel_fixture.h"
#include "tests/support/camera_test_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using qls::float4;
using tavrilo::gpu::PixelFormat;
using tavrilo::gpu::Size3;
using tavrilo::gpu::TextureDescriptor;
namespace vk = tavrilo::gpu::vulkan;
namespace grade = qlet::kernels::grade;

// ---- the text ----

std::vector<std::string> matches(const std::string& text, const std::regex& pattern) {
    // Collects capture group 1 of each non-overlapping match, in text order; both header patterns
    // below put the header's file name in that group.
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        found.push_back((*it)[1]);
    return found;
}

TEST(KernelText, InlinesEachHeaderOnceInIncludeOrder) {
    const std::string text(qlet::kernels::gpuKernelSource());
    // The C string's length equals the std::string's size only if no NUL byte occurs before the
    // end, so the joined text has exactly one NUL, as its terminator.
    EXPECT_EQ(std::strlen(qlet::kernels::kGpuKernelSource), text.size()) << "one NUL, at the end";
    // rfind with position 0 can only match at the start, so this is a starts-with check.
    EXPECT_EQ(text.rfind("//", 0), 0u) << "a short comment comes first";
    // Begin and end markers are gathered separately because with nesting a header's end marker
    // follows those of the headers inside it, so the two lists differ in order.
    const std::vector<std::string> begun = matches(text, std::regex(R"(// ==== (qls_\w+\.h) ====\n)"));
    const std::vector<std::string> ended = matches(text, std::regex(R"(// ==== end of (qls_\w+\.h) ====\n)"));
    // Depth first: a header's own includes come inside it, the first time they are met.
    const std::vector<std::string> expected{
        "qls_composition.h", "qls_compat.h", "qls_compat_glsl.h", "qls_lanes.h", "qls_denoise.h",
        "qls_dither.h",      "qls_color.h",  "qls_dof.h",         "qls_frame.h", "qls_lut.h",
        "qls_makeup.h",      "qls_gamut.h",  "qls_pipeline.h",    "qls_scope.h", "qls_skin_check.h",
        "qls_texture.h",     "qls_glow.h",   "qls_motion.h"};
    // The begin markers must match this depth-first list exactly, which also proves each header is
    // inlined only once.
    EXPECT_EQ(begun, expected);
    // Sorted, the two lists must be equal: every header that was begun is also ended, as many
    // times, whatever order the ends come in.
    std::vector<std::string> sortedBegun = begun, sortedEnded = ended;
    std::sort(sortedBegun.begin(), sortedBegun.end());
    std::sort(sortedEnded.begin(), sortedEnded.end());
    EXPECT_EQ(sortedBegun, sortedEnded);
    // Later includes are one-line comments; no quoted include is left for the GPU compiler.
    EXPECT_NE(text.find("// qls_color.h: included above\n"), std::string::npos);
    EXPECT_NE(text.find("// qls_compat.h: included above\n"), std::string::npos);
    // Any quoted include left in the text would reach the GPU compiler, which has no such files to
    // open.
    EXPECT_EQ(text.find("#include \""), std::string::npos);
    // The compiler's messages name the header and its own line.
    EXPECT_NE(text.find("#line 1 \"qls_pipeline.h\"\n"), std::string::npos);
    // The host's spellings GLSL has no word for are gone.
    EXPECT_EQ(text.find("qls::"), std::string::npos);
    // Searched with a leading newline so that only a namespace opening a line counts.
    EXPECT_EQ(text.find("\nnamespace qls {"), std::string::npos);
    // The host's array initializer has to appear in GLSL's constructor form for the kernels to
    // compile.
    EXPECT_NE(text.find("const float kHslCenters[8] = float[8]("), std::string::npos);
    // The engine's eight kernels are in it.
    for (std::string_view kernel : qlet::gpu::kEngineKernels)
        EXPECT_NE(text.find("\n#ifdef QLS_KERNEL_" + std::string(kernel) + "\n"), std::string::npos)
            << kernel;
}

using tavrilo::test::BothDevices;
using tavrilo::test::Gpu;
using tavrilo::test::GpuTest;
using tavrilo::test::Look;
using tavrilo::test::looks;

// A CPU-type device (lavapipe, the only driver the tests load) is slower than the CPU device's own
// lanes: it is taken only when asked for, and otherwise the reason names it.
TEST_F(GpuTest, ACpuTypeDeviceIsUsedOnlyWhenAskedFor) {
    // The shared device was opened with allowCpuDevice, so under lavapipe it is a CPU-type device.
    EXPECT_TRUE(device->cpuType());
    tavrilo::text::Message error;
    // Without allowCpuDevice set, opening fails, and the message names the CPU-type device that
    // was found.
    EXPECT_FALSE(vk::Device::create(vk::DeviceOptions{}, error));
    EXPECT_EQ(error, tavrilo::text::Message("only a CPU-type Vulkan device (%1)",
                                            tavrilo::text::name(device->name())));
}

// ---- compiling and its failures ----

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    // Only the first occurrence is replaced; a missing pattern fails the test and returns the text
    // unchanged, so the caller's later checks still run.
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// The shared library, built once for the process, must hold the engine's kernels, the
// depth-of-field passes and four named helpers.
TEST_F(GpuTest, TheLibraryFindsTheEnginesKernels) {
    for (std::string_view kernel : qlet::gpu::kEngineKernels)
        EXPECT_TRUE(Gpu::get().library->hasFunction(kernel)) << kernel;
    for (std::string_view kernel : qlet::gpu::kDofPassesKernels)
        EXPECT_TRUE(Gpu::get().library->hasFunction(kernel)) << kernel;
    for (std::string_view kernel :
         {"processLinearBuffer", "renderSrgbImage", "textureOverlayImage", "applyMakeupBuffer"})
        EXPECT_TRUE(Gpu::get().library->hasFunction(kernel)) << kernel;
    // A name that only extends a real kernel's name is not found, so the lookup is not a prefix
    // match.
    EXPECT_FALSE(Gpu::get().library->hasFunction("processLinearBufferGone"));
}

// Each kernel is compiled alone, selected by defining its QLS_KERNEL_ macro, so a fault in one
// kernel's section names that kernel.
TEST_F(GpuTest, EveryKernelOfTheTextCompiles) {
    for (std::string_view kernel : qlet::gpu::kEngineKernels) {
        tavrilo::gpu::SpirvModule module;
        std::string error;
        EXPECT_TRUE(tavrilo::gpu::compileComputeShader(qlet::kernels::gpuKernelSource(), "kernels",
                                                       {"QLS_KERNEL_" + std::string(kernel)}, module, error))
            << kernel << ": " << error;
        // More than 100 SPIR-V words rules out an empty or near-empty module from a section that
        // compiled to nothing.
        EXPECT_GT(module.words.size(), 100u) << kernel;
    }
}

// Renaming the #ifdef guard takes composeFrame out of the text while everything else still
// compiles.
TEST_F(GpuTest, AKernelRemovedFromTheTextIsNotFound) {
    const std::string text =
        replaced(std::string(qlet::kernels::gpuKernelSource()), "#ifdef QLS_KERNEL_composeFrame\n",
                 "#ifdef QLS_KERNEL_composeFrameGone\n");
    tavrilo::text::Message error;
    auto library = qlet::gpu::createPipelineLibrary(device, {{}, text}, error);
    ASSERT_TRUE(library) << error;
    // A library that builds leaves the message empty; the missing kernel only shows when its
    // pipeline is asked for.
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(qlet::gpu::createComputePipeline(device, library, "composeFrame", error));
    EXPECT_EQ(error.logText(), "kernel not found: composeFrame");
    // Of two missing kernels, the one asked for later is reported.
    const std::string_view names[] = {"composeFrame", "previewOverlayGone"};
    std::shared_ptr<qlet::gpu::ComputePipeline> pipelines[2];
    EXPECT_FALSE(qlet::gpu::createPipelines(device, library, names, pipelines, error));
    EXPECT_EQ(error.logText(), "kernel not found: previewOverlayGone");
    EXPECT_FALSE(pipelines[0]);
    EXPECT_FALSE(pipelines[1]);
}

// The replacement closes luminance709 with a use of an undeclared name and hands its real body to
// a new function, so the braces still balance and that name is the only error.
TEST_F(GpuTest, ATextThatDoesNotCompileSaysWhereAndMakesNoLibrary) {
    const std::string text = replaced(
        std::string(qlet::kernels::gpuKernelSource()), "QLS_FN real luminance709(real3 rgb) {",
        "QLS_FN real luminance709(real3 rgb) { return notDeclared; }\nQLS_FN real unused(real3 rgb) {");
    tavrilo::text::Message error;
    // Starts below zero so the check further down shows the time is written even when compilation
    // fails.
    double milliseconds = -1.0;
    EXPECT_FALSE(qlet::gpu::createPipelineLibrary(device, {{}, text}, error, &milliseconds));
    // The message begins with the header's own name, which the text's #line directives supply.
    EXPECT_EQ(error.logText().rfind("shader compilation failed: qls_color.h:", 0), 0u) << error;
    EXPECT_NE(error.logText().find("error"), std::string::npos) << error;
    EXPECT_NE(error.logText().find("notDeclared"), std::string::npos) << error;
    EXPECT_GT(milliseconds, 0.0);
}

// An unknown extension with the warn behaviour makes the compiler warn, not fail.
TEST_F(GpuTest, ATextWithWarningsStillGivesEveryPipeline) {
    const std::string text = replaced(std::string(qlet::kernels::gpuKernelSource()), "#define QLS_GLSL 1\n",
                                      "#extension GL_EXT_not_an_extension : warn\n#define QLS_GLSL 1\n");
    tavrilo::gpu::SpirvModule module;
    std::string error;
    ASSERT_TRUE(
        tavrilo::gpu::compileComputeShader(text, "kernels", {"QLS_KERNEL_ditherToOutput"}, module, error))
        << error;
    // The warning is counted on the module; the library and pipelines below must still be made.
    EXPECT_GT(module.warnings, 0u);
    tavrilo::text::Message unmade;
    auto library = qlet::gpu::createPipelineLibrary(device, {{}, text}, unmade);
    ASSERT_TRUE(library);
    const std::string_view names[] = {"ditherToOutput", "linearForSrgbClient"};
    std::shared_ptr<qlet::gpu::ComputePipeline> pipelines[2];
    EXPECT_TRUE(qlet::gpu::createPipelines(device, library, names, pipelines, unmade));
    // Warnings add nothing to the message, which stays empty on success.
    EXPECT_TRUE(unmade.empty()) << unmade;
    EXPECT_TRUE(pipelines[0] && pipelines[1]);
}

// The caches on disk: a warm start takes the kernels from them; damaged or stale files are ignored
// and replaced, never trusted.
TEST_F(GpuTest, DamagedCacheFilesAreIgnored) {
    // The process id keeps the folder apart from other test processes running at the same time.
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("tavrilo-gpu-cache-test-" + std::to_string(::getpid()));
    // Cleared first, so the first call below is a cold start that writes every cache file.
    std::filesystem::remove_all(directory);
    vk::DeviceOptions options;
    options.allowCpuDevice = true;
    options.pipelineCacheDirectory = directory.string();
    const std::string_view names[] = {"ditherToOutput"};
    // Each call opens a new device on the same folder, so the cache is read from disk, never from
    // memory.
    auto makePipeline = [&] {
        tavrilo::text::Message error;
        auto other = vk::Device::create(options, error);
        EXPECT_TRUE(other) << error;
        if (!other) return false;
        tavrilo::text::Message unmade;
        auto library =
            qlet::gpu::createPipelineLibrary(other, {{}, qlet::kernels::gpuKernelSource()}, unmade);
        std::shared_ptr<qlet::gpu::ComputePipeline> pipelines[1];
        const bool made = library && qlet::gpu::createPipelines(other, library, names, pipelines, unmade);
        EXPECT_TRUE(made) << unmade;
        // As the engine does once its pipelines are made.
        other->savePipelineCache();
        return made;
    };
    ASSERT_TRUE(makePipeline());
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        files.push_back(entry.path());
    // At least three files must exist after the cold start, or there would be too little to
    // damage.
    ASSERT_GE(files.size(), 3u) << "the pipeline cache, the text's check and the kernel";
    // Every file cut short, then every file with its bytes turned over.
    for (int damage = 0; damage < 2; ++damage) {
        for (const auto& file : files) {
            std::string bytes;
            {
                std::ifstream in(file, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            if (damage == 0) {
                bytes.resize(bytes.size() / 2);
            } else {
                for (std::size_t i = 16; i < bytes.size(); i += 7)
                    bytes[i] = char(~bytes[i]);
            }
            // Truncating rewrites the whole file with the damaged bytes.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        }
        // Damaged files must not stop the pipeline from being made; the second round reads the
        // files as the first round's call left them.
        EXPECT_TRUE(makePipeline()) << "damage " << damage;
    }
    // The folder is removed so no cache outlives the test.
    std::filesystem::remove_all(directory);
}

// The start-up check passes on a sound driver and fails, saying by how much, when the kernel text
// computes something else: in a formula every frame runs, and in a stage only a look with side fields
// runs (bloom).
TEST_F(GpuTest, TheStartUpCheckCatchesAKernelThatComputesDifferently) {
    tavrilo::text::Message why;
    // The unaltered text, through the shared pipeline, must pass the start-up check.
    EXPECT_TRUE(qlet::gpu::selfTest(device, Gpu::get().pipeline("processCameraFrame"), why)) << why;
    // Each pair replaces one line of the kernel text; the first touches the per-frame colour
    // conversion, the second only the bloom stage.
    const std::pair<const char*, const char*> slips[] = {
        // A slip of a few ulp in the Y'CbCr matrix's green weight.
        {"real g = (ycc.x - kr * r - kb * b) / (1.0f - kr - kb);",
         "real g = (ycc.x - kr * r - kb * b) / (1.0f - kr - kb) * 1.01f;"},
        {"if (u.bloomAmount > 0.0f) result += max(fx.bloom - own, real3(0.0f)) * u.bloomAmount;",
         "if (u.bloomAmount > 0.0f) result += max(fx.bloom - own, real3(0.0f)) * u.bloomAmount * 1.5f;"},
    };
    for (const auto& [from, to] : slips) {
        // Failures are labelled with the altered line, telling the two slips apart.
        SCOPED_TRACE(to);
        const std::string text = replaced(std::string(qlet::kernels::gpuKernelSource()), from, to);
        tavrilo::text::Message error;
        // Each slip gets its own library and pipeline; the shared cached pipeline keeps the
        // unaltered text.
        auto library = qlet::gpu::createPipelineLibrary(device, {{}, text}, error);
        ASSERT_TRUE(library) << error;
        auto pipeline = qlet::gpu::createComputePipeline(device, library, "processCameraFrame", error);
        ASSERT_TRUE(pipeline) << error;
        EXPECT_FALSE(qlet::gpu::selfTest(device, pipeline, why));
        // The message must begin with this phrase, which is then followed by the size of the
        // difference.
        EXPECT_EQ(why.logText().rfind("the test frame differs from the processor's by up to ", 0), 0u) << why;
    }
}

// ---- the frame kernels against the reference ----

struct Format {
    int bits; // 8, or 10 in the high bits of 16-bit words
    bool full;
    // Used as an index into formatName's table, so it must lie in 0 to 5.
    int transfer;
};

std::string formatName(const Format& f) {
    // The index picks the name; for example bits 8, full false, transfer 1 gives "8-bit video
    // BT.709".
    static const char* transfers[] = {"sRGB", "BT.709", "BT.2020", "HLG", "PQ", "LUT"};
    return std::to_string(f.bits) + "-bit " + (f.full ? "full " : "video ") + transfers[f.transfer];
}

// Parameterized by Format, so each test runs once for each plane format instantiated below.
class FrameKernels : public BothDevices, public ::testing::WithParamInterface<Format> {
protected:
    // The synthetic camera frame, its masks, side fields and LUT, on both devices.
    void makeFrame(int w, int h) {
        width = w;
        height = h;
        // The bits, range and transfer from the parameter decide the planes' pixel formats and
        // contents.
        const tavrilo::test::CameraTestFrame f =
            tavrilo::test::makeCameraTestFrame(w, h, GetParam().bits, GetParam().full, GetParam().transfer);
        luma = texture(f.lumaFormat, w, h, f.luma.data(), f.lumaRowBytes());
        chroma = texture(f.chromaFormat, f.chromaWidth, f.chromaHeight, f.chroma.data(), f.chromaRowBytes());
        // Kept so each test can copy it and change fields for its own runs.
        params = f.params;
        const int mw = tavrilo::test::CameraTestFrame::kMaskWidth;
        masks = texture(PixelFormat::rgba8Unorm, mw, tavrilo::test::CameraTestFrame::kMaskHeight,
                        f.masks.data(), std::size_t(mw) * 4);
        // Each side field is a whole rgba16Float texture of one constant colour; its rows hold 4
        // halves of 2 bytes, hence width times 8.
        auto field = [&](const float(&value)[4]) {
            const std::vector<std::uint16_t> texels = f.field(value);
            return texture(PixelFormat::rgba16Float, f.fieldWidth, f.fieldHeight, texels.data(),
                           std::size_t(f.fieldWidth) * 8);
        };
        bloom = field({0.9f, 0.8f, 0.6f, 1.0f});
        halation = field({0.7f, 0.5f, 0.4f, 1.0f});
        protection = field({0.8f, 0.0f, 0.0f, 1.0f});
        clean = field({0.4f, 0.02f, 0.7f, 1.0f});
        recovery = field({0.4f, 0.5f, 0.3f, 1.0f});
        detailArea = field({0.6f, 0.0f, 0.0f, 1.0f});
        const int n = tavrilo::test::CameraTestFrame::kLutSize;
        // The LUT is an n×n×n volume of half-float RGBA texels: each row is n×8 bytes and each
        // slice n×n×8.
        const auto d3 = TextureDescriptor::texture3D(PixelFormat::rgba16Float, n, n, n);
        lut = {cpu->newTexture(d3), device->newTexture(d3)};
        ASSERT_TRUE(lut.cpu && lut.gpu);
        ASSERT_TRUE(lut.cpu->replaceRegion({0, 0, 0, n, n, n}, 0, f.lut.data(), std::size_t(n) * 8,
                                           std::size_t(n) * n * 8));
        ASSERT_TRUE(lut.gpu->replaceRegion({0, 0, 0, n, n, n}, 0, f.lut.data(), std::size_t(n) * 8,
                                           std::size_t(n) * n * 8));
        // Passed in the uniforms, which need the LUT's edge length as a float.
        lutSize = float(n);
        // Created without contents here; the cinema path replaces it with a real staged frame.
        staged = texture(PixelFormat::rgba16Float, w, h);
    }

    // Binds every grade input at the grade's named slots; the one LUT fills both the creative and
    // the input LUT slots.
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
        // Uniforms and frame parameters go in by value, so each run copies the values as they are
        // at that moment.
        b.bytes(&u, sizeof u, grade::kUniformsBuffer);
        b.bytes(&f, sizeof f, grade::kFrameBuffer);
    }

    // 8-bit outputs: every channel within one code, and at most 0.1% of them off at all.
    void expectCodesClose(const Pair& output, const std::string& what) {
        const auto expected = bytesOf(*output.cpu);
        const auto got = bytesOf(*output.gpu);
        ASSERT_EQ(expected.size(), got.size());
        std::size_t off = 0, far = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Compared byte by byte, so each colour channel and alpha counts on its own.
            const int d = std::abs(int(expected[i]) - int(got[i]));
            if (d > 0) ++off;
            // far counts every byte off by more than one, but only the first five are reported.
            if (d > 1 && ++far <= 5)
                ADD_FAILURE() << what << " byte " << i << " (texel " << i / 4 % std::size_t(width) << ","
                              << i / 4 / std::size_t(width) << " channel " << i % 4
                              << "): " << int(expected[i]) << " vs " << int(got[i]);
        }
        EXPECT_EQ(far, 0u) << what;
        // The allowance is 0.1% plus a half; a 37×9 frame has 1332 bytes, so 1.83 allows one
        // channel off by one.
        EXPECT_LE(double(off), 0.001 * double(got.size()) + 0.5)
            << what << ": " << off << " of " << got.size();
        // The count of near misses goes into the test report even when the test passes.
        RecordProperty(what + " channels off by one", int(off));
    }

    // Half-float outputs: within the lane tolerance in linear light plus one step of a half, NaN
    // where the reference has NaN, infinities equal.
    void expectHalvesClose(const Pair& output, const std::string& what) {
        const auto expected = bytesOf(*output.cpu);
        const auto got = bytesOf(*output.gpu);
        ASSERT_EQ(expected.size(), got.size());
        int off = 0;
        // Each half is two bytes, low byte first, rebuilt before conversion.
        for (std::size_t i = 0; i + 1 < got.size(); i += 2) {
            const float e = tavrilo::gpu::halfToFloat(std::uint16_t(expected[i] | expected[i + 1] << 8));
            const float g = tavrilo::gpu::halfToFloat(std::uint16_t(got[i] | got[i + 1] << 8));
            bool same;
            // NaN matches only NaN, on both sides.
            if (std::isnan(e) || std::isnan(g))
                same = std::isnan(e) == std::isnan(g);
            else if (std::isinf(e) || std::isinf(g))
                same = e == g;
            else
                same = std::abs(g - e) <= 2e-4f * std::max(1.0f, std::abs(e)) + std::abs(e) / 1024.0f;
            if (!same && ++off <= 5) ADD_FAILURE() << what << " half " << i / 2 << ": " << e << " vs " << g;
        }
        EXPECT_EQ(off, 0) << what;
    }

    // Used by expectCodesClose to turn byte offsets into texel positions.
    int width = 0;
    int height = 0;
    // Each input exists once on each device, filled with the same bytes.
    Pair luma, chroma, masks, bloom, halation, protection, clean, recovery, detailArea, lut, staged;
    float lutSize = 0.0f;
    qls::CameraFrameParams params{};
};

TEST_P(FrameKernels, TheGradeMatchesTheReference) {
    // A small odd size, so the grid has partial rows and columns.
    const Size3 size{37, 9, 1};
    makeFrame(int(size.width), int(size.height));
    // Every transfer on this format's planes (the driver makes a kernel again for each texture
    // format, not for a transfer), and a Log camera through an input LUT.
    for (int transfer : {qls::kTransferSrgb, qls::kTransferBt709, qls::kTransferBt2020, qls::kTransferHlg2020,
                         qls::kTransferPq2020, qls::kTransferInputLut}) {
        for (const Look& look : looks()) {
            for (int variant = 0; variant < 2; ++variant) {
                qls::PipelineUniforms u = look.uniforms;
                // The new style uses no creative LUT; the other looks blend it at 0.7.
                u.lutAmount = look.name == "new style" ? 0.0f : 0.7f;
                u.lutSize = lutSize;
                qls::CameraFrameParams f = params;
                f.transfer = transfer;
                // Only the input-LUT transfer reads these; typical gets a gamma of 2.4, the others
                // 0.
                if (transfer == qls::kTransferInputLut) {
                    f.inputLutSize = lutSize;
                    f.inputLutGamma = look.name == "typical" ? 2.4f : 0.0f;
                }
                // The second pass: the compare split and the skin-mask view.
                if (variant == 1) {
                    f.compareSplit = 0.4f;
                    f.showSkinMask = 1;
                }
                const std::string what = formatName(GetParam()) + " transfer " + std::to_string(transfer) +
                                         " " + look.name + " variant " + std::to_string(variant);
                SCOPED_TRACE(what);
                // A fresh output for every run, so nothing from an earlier run can be compared.
                Pair output = texture(PixelFormat::bgra8Unorm, width, height);
                // bind is called once per device, and both calls see the same u and f.
                run("processCameraFrame", size, [&](const Binder& b) { bindGrade(b, u, f, output); });
                expectCodesClose(output, what);
            }
        }
    }
}

// The film-texture layer over the graded frame: a premultiplied, mipmapped layer tiled and moved
// so it repeats, read between levels, in every blend mode.
TEST_P(FrameKernels, TheTextureOverlayInTheGradeMatchesTheReference) {
    const Size3 size{37, 9, 1};
    makeFrame(int(size.width), int(size.height));
    // Three levels, 16×12, 8×6 and 4×3, filled from seed 4 and the same on both devices.
    const Pair layer = premultipliedLayer(16, 12, 3, 4);
    const qls::PipelineUniforms u = tavrilo::bench::typicalLookUniforms();
    for (int mode :
         {qls::kBlendScreen, qls::kBlendOverlay, qls::kBlendSoftLight, qls::kBlendMultiply, qls::kBlendAdd}) {
        qls::TextureOverlay overlay{};
        overlay.scale = qls::float2(2.3f, 1.7f);
        overlay.offset = qls::float2(-0.37f, 0.21f);
        overlay.amount = 0.8f;
        overlay.mode = mode;
        // A level of detail of 0.6 reads between levels 0 and 1.
        overlay.lod = 0.6f;
        Pair output = texture(PixelFormat::bgra8Unorm, width, height);
        run("processCameraFrame", size, [&](const Binder& b) {
            bindGrade(b, u, params, output);
            // The layer and its parameters are bound after the grade's own inputs, at the
            // overlay's slots.
            b.texture(grade::kLayerTexture, layer);
            b.bytes(&overlay, sizeof overlay, grade::kOverlayBuffer);
        });
        expectCodesClose(output, formatName(GetParam()) + " overlay mode " + std::to_string(mode));
    }
}

// The cinema mode's path: stages 3-4 to the staged frame, its glow prefilter, and the grade from it.
TEST_P(FrameKernels, TheCinemaPathMatchesTheReference) {
    const Size3 size{37, 9, 1};
    makeFrame(int(size.width), int(size.height));
    const qls::PipelineUniforms heavy = tavrilo::bench::heavyLookUniforms();
    Pair toStaged = texture(PixelFormat::rgba16Float, width, height);
    // The staged pass binds its inputs at raw slot numbers, not the grade's named ones.
    run("cameraToStaged", size, [&](const Binder& b) {
        b.texture(0, luma);
        b.texture(1, chroma);
        b.texture(2, toStaged);
        b.texture(13, lut);
        b.bytes(&heavy, sizeof heavy, 0);
        b.bytes(&params, sizeof params, 1);
    });
    expectHalvesClose(toStaged, "cameraToStaged");
    // The CPU's staged result is copied to both devices, so the glow and grade below are judged
    // only on their own arithmetic.
    staged = sameOnBoth(toStaged);
    // A quarter of each side, rounded up: 37×9 gives a 10×3 glow texture.
    Pair glow = texture(PixelFormat::rgba16Float, (width + 3) / 4, (height + 3) / 4);
    // The grid is the glow texture's size, one thread per glow texel.
    run("glowPrefilterStaged", Size3{qls::uint(glow.cpu->width()), qls::uint(glow.cpu->height()), 1},
        [&](const Binder& b) {
            b.texture(0, staged);
            b.texture(1, glow);
        });
    expectHalvesClose(glow, "glowPrefilterStaged");
    for (const Look& look : looks()) {
        qls::PipelineUniforms u = look.uniforms;
        u.lutAmount = 0.5f;
        u.lutSize = lutSize;
        const std::string what = formatName(GetParam()) + " processStagedFrame " + look.name;
        Pair output = texture(PixelFormat::bgra8Unorm, width, height);
        // bindGrade binds the staged frame copied above, which processStagedFrame reads.
        run("processStagedFrame", size, [&](const Binder& b) { bindGrade(b, u, params, output); });
        expectCodesClose(output, what);
    }
}

// The preview over the finished frame: compare split, skin check, and the vectorscope's counts.
TEST_P(FrameKernels, ThePreviewAndItsScopeCountsMatchTheReference) {
    const Size3 size{61, 23, 1};
    makeFrame(int(size.width), int(size.height));
    const qls::PipelineUniforms u = tavrilo::bench::typicalLookUniforms();
    Pair graded = texture(PixelFormat::bgra8Unorm, width, height);
    // The grade runs once; its CPU result becomes the finished frame on both devices.
    run("processCameraFrame", size, [&](const Binder& b) { bindGrade(b, u, params, graded); });
    const Pair finished = sameOnBoth(graded);
    for (int variant = 0; variant < 2; ++variant) {
        qls::CameraFrameParams f = params;
        f.scope = 2;
        f.compareSplit = 0.3f;
        // Variant 0 shows the skin mask without the skin check; variant 1 the reverse.
        f.skinCheck = variant;
        f.showSkinMask = 1 - variant;
        // 131072 bytes hold 32768 32-bit counters: the scope's bins first, then the skin histogram
        // at kScopeBins onwards.
        const Buffers scope{cpu->newBuffer(131072), device->newBuffer(131072)};
        Pair preview = texture(PixelFormat::bgra8Unorm, width, height);
        run("previewOverlay", size, [&](const Binder& b) {
            b.texture(0, luma);
            b.texture(1, chroma);
            b.texture(2, finished);
            b.texture(3, preview);
            b.texture(4, masks);
            b.texture(13, lut);
            b.bytes(&u, sizeof u, 0);
            b.bytes(&f, sizeof f, 1);
            b.buffer(2, scope);
        });
        const std::string what =
            formatName(GetParam()) + " previewOverlay variant " + std::to_string(variant);
        expectCodesClose(preview, what);
        // Bins come from the finished frame, the same bytes on both: equal counts. The skin
        // histogram's threshold may fall either side for a pixel whose likelihood sits on it.
        const auto* expected = static_cast<const std::uint32_t*>(scope.cpu->contents());
        const auto* got = static_cast<const std::uint32_t*>(scope.gpu->contents());
        std::uint64_t counted = 0;
        int skinDifferences = 0;
        for (int i = 0; i < qls::kScopeBins; ++i) {
            EXPECT_EQ(expected[i], got[i]) << what << " bin " << i;
            counted += got[i];
            // Skin differences are summed in absolute value over all bins and may total at most
            // two.
            skinDifferences += std::abs(int(expected[qls::kScopeBins + i]) - int(got[qls::kScopeBins + i]));
        }
        // Every counted sample lands in a bin: one for each 4×4 block, rounded up, so 61×23 gives
        // 16×6 = 96.
        EXPECT_EQ(counted, std::uint64_t((width + 3) / 4) * std::uint64_t((height + 3) / 4)) << what;
        EXPECT_LE(skinDifferences, 2) << what;
    }
}

// Kernels that do not read the camera planes, on one format.
class OutputKernels : public FrameKernels {};

using tavrilo::test::awkwardHalves;

TEST_P(OutputKernels, AwkwardValuesThroughTheGradeMatchTheReference) {
    const Size3 size{41, 7, 1};
    makeFrame(int(size.width), int(size.height));
    // Four halves a texel, for 41×7 = 287 texels; the staged frame made by makeFrame is replaced
    // with these.
    const auto halves = awkwardHalves(width * height);
    staged = texture(PixelFormat::rgba16Float, width, height, halves.data(), std::size_t(width) * 8);
    for (const Look& look : looks()) {
        qls::PipelineUniforms u = look.uniforms;
        u.flags = 0; // the new style would pass the staged frame through untouched
        Pair output = texture(PixelFormat::bgra8Unorm, width, height);
        run("processStagedFrame", size, [&](const Binder& b) { bindGrade(b, u, params, output); });
        expectCodesClose(output, "awkward staged pixels, " + look.name);
    }
    Pair dithered = texture(PixelFormat::bgra8Unorm, width, height);
    for (int flag : {0, 1}) {
        // A fixed frame number, so both devices dither with the same pattern.
        const qls::uint frame = 11;
        run("ditherToOutput", size, [&](const Binder& b) {
            b.texture(0, staged);
            b.texture(1, dithered);
            b.bytes(&frame, sizeof frame, 0);
            b.bytes(&flag, sizeof flag, 1);
        });
        expectCodesClose(dithered, "ditherToOutput " + std::to_string(flag));
    }
}

TEST_P(OutputKernels, CompositionAndTheClientCopyMatchTheReference) {
    const Size3 size{53, 31, 1};
    // Set directly, without makeFrame, because expectCodesClose needs the width to place texels.
    width = int(size.width);
    height = int(size.height);
    std::mt19937 random(9);
    // The 47×29 source is smaller than the 53×31 output, so the composition has to scale.
    std::vector<std::uint8_t> source(std::size_t(47) * 29 * 4);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = std::uint8_t(i % 4 == 3 ? 255 : (i * 37 + random() % 40) % 256);
    const Pair frame = texture(PixelFormat::bgra8Unorm, 47, 29, source.data(), 47 * 4);
    // Turned, zoomed and moved, with bars; and the plain window.
    qlet::pipeline::CompositionView turned;
    turned.angle = 0.12f;
    turned.zoom = 1.5f;
    turned.center = qls::float2(0.45f, 0.55f);
    for (const auto& [view, bars] :
         {std::pair{turned, 0.1f}, std::pair{qlet::pipeline::CompositionView{}, 0.0f}}) {
        // The uniforms come from the view and the output size; the bar amount is then set by hand.
        qls::CompositionUniforms c = qlet::pipeline::compositionUniforms(view, width, height);
        c.bars.x = bars;
        Pair output = texture(PixelFormat::bgra8Unorm, width, height);
        run("composeFrame", size, [&](const Binder& b) {
            b.texture(0, frame);
            b.texture(1, output);
            b.bytes(&c, sizeof c, 0);
        });
        expectCodesClose(output, "composeFrame");
    }
    // The client copy is the source's size, and so is its grid.
    Pair client = texture(PixelFormat::bgr10a2Unorm, 47, 29);
    const qls::uint frameNumber = 5;
    run("linearForSrgbClient", Size3{47, 29, 1}, [&](const Binder& b) {
        b.texture(0, frame);
        b.texture(1, client);
        b.bytes(&frameNumber, sizeof frameNumber, 0);
    });
    // Ten-bit codes within one.
    const auto expected = bytesOf(*client.cpu);
    const auto got = bytesOf(*client.gpu);
    int off = 0;
    // Each 4-byte texel is read with memcpy into one 32-bit word: three 10-bit channels at shifts
    // 0, 10 and 20, a 2-bit alpha at 30.
    for (std::size_t i = 0; i + 3 < got.size(); i += 4) {
        std::uint32_t e, g;
        std::memcpy(&e, &expected[i], 4);
        std::memcpy(&g, &got[i], 4);
        for (int shift : {0, 10, 20})
            if (std::abs(int((e >> shift) & 1023u) - int((g >> shift) & 1023u)) > 1 && ++off <= 5)
                ADD_FAILURE() << "linearForSrgbClient texel " << i / 4 << ": " << ((e >> shift) & 1023u)
                              << " vs " << ((g >> shift) & 1023u);
        // The 2-bit alpha must match exactly.
        EXPECT_EQ(e >> 30, g >> 30);
    }
    EXPECT_EQ(off, 0);
}

// One format is enough, as these kernels do not read the camera planes.
INSTANTIATE_TEST_SUITE_P(OneFormat, OutputKernels, ::testing::Values(Format{8, true, qls::kTransferSrgb}));

// The two plane formats (8-bit video range, 10-bit full range), each with a transfer of its kind
// for the kernels that take the frame's own.
INSTANTIATE_TEST_SUITE_P(Formats, FrameKernels,
                         ::testing::Values(Format{8, false, qls::kTransferBt709},
                                           Format{10, true, qls::kTransferPq2020}),
                         [](const ::testing::TestParamInfo<Format>& info) {
                             // Test names allow only letters, digits and underscores, so "8-bit
                             // video BT.709" becomes "8_bit_video_BT_709".
                             std::string name = formatName(info.param);
                             // Converted to unsigned char first, since isalnum is undefined for
                             // negative char values other than EOF.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace

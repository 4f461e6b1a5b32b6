// Pipeline library, pipelines by owner and their failure texts, and the working-texture helpers.
#include "backends/gpu/pipelines.h"
#include "platform/gpu/device.h"
#include "platform/gpu/kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qlet::gpu {
namespace {

using tavrilo::gpu::Arguments;
using tavrilo::gpu::Size3;
using tavrilo::gpu::ThreadPosition;

// Stands in for every kernel the owners name, so the library compiles with each name without doing
// any work.
void doNothing(const Arguments&, ThreadPosition) {}

// Writes (x, y, 1, 1) into texture 0.
void writePosition(const Arguments& a, ThreadPosition p) {
    // Thread (x, y) writes x into red and y into green, so reading pixel (6, 4) back as 6 and 4
    // shows that the last pixel of the 7 × 5 texture was reached.
    a.texture(0).write(qls::float4(float(p.x), float(p.y), 1.0f, 1.0f), int(p.x), int(p.y));
}

// Every kernel name of the owners, each a kernel that does nothing, plus "writePosition"; minus the
// names in `removed`.
std::vector<KernelDescriptor> kernelTable(std::vector<std::string_view> removed = {}) {
    std::vector<KernelDescriptor> table;
    // Takes any range of names; a name listed in `removed` is skipped, so the library lacks
    // exactly those kernels and no others.
    auto add = [&](auto names) {
        for (std::string_view name : names)
            if (std::find(removed.begin(), removed.end(), name) == removed.end())
                table.push_back({name, &tavrilo::gpu::perThread<&doNothing>});
    };
    add(kEngineKernels);
    add(kGlowPassesKernels);
    add(kDenoisePassesKernels);
    add(kDofPassesKernels);
    // Appended after the owners' names and never filtered by `removed`, so every table can build
    // the texture test's pipeline.
    table.push_back({"writePosition", &tavrilo::gpu::perThread<&writePosition>});
    return table;
}

class Pipelines : public ::testing::Test {
protected:
    // Each test gets a fresh CPU device from the fixture; the pipelines and textures below are all
    // made on it.
    std::shared_ptr<Device> device = tavrilo::gpu::cpu::Device::create({2, nullptr});
};

TEST_F(Pipelines, EveryOwnerGetsAllItsPipelinesFromACompleteTable) {
    tavrilo::text::Message errorText;
    // Starts below zero so that the check after the call shows the library wrote its build time.
    double milliseconds = -1.0;
    const auto table = kernelTable();
    auto library = createPipelineLibrary(device, {table, {}}, errorText, &milliseconds);
    ASSERT_TRUE(library);
    EXPECT_GE(milliseconds, 0.0);

    // Each array is sized by its owner's name list; `createPipelines` fills it in the order of
    // those names.
    std::array<std::shared_ptr<ComputePipeline>, kEngineKernels.size()> engine;
    std::array<std::shared_ptr<ComputePipeline>, kGlowPassesKernels.size()> glow;
    std::array<std::shared_ptr<ComputePipeline>, kDenoisePassesKernels.size()> denoise;
    std::array<std::shared_ptr<ComputePipeline>, kDofPassesKernels.size()> dof;
    EXPECT_TRUE(createPipelines(device, library, kEngineKernels, engine, errorText));
    EXPECT_TRUE(createPipelines(device, library, kGlowPassesKernels, glow, errorText));
    EXPECT_TRUE(createPipelines(device, library, kDenoisePassesKernels, denoise, errorText));
    EXPECT_TRUE(createPipelines(device, library, kDofPassesKernels, dof, errorText));
    EXPECT_TRUE(errorText.empty());
    // The arrays follow the order of the name lists, so this pins `recoveryPrefilterImage` to
    // index 11 of `kGlowPassesKernels`.
    EXPECT_EQ(glow[11]->name(), "recoveryPrefilterImage");
}

struct MissingCase {
    const char* name;
    std::vector<std::string_view> removed;
    // Indexes the `owners` array built in the test, so the numbering here must match that array's
    // order.
    int owner; // 0 engine, 1 glow, 2 denoise, 3 dof
    std::string errorText;
};

// gtest prints a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingKernel : public Pipelines, public ::testing::WithParamInterface<MissingCase> {};

// Every kernel is asked for, so the text names the last one that failed, and the others are made.
TEST_P(MissingKernel, FailsItsOwnerWithTheLastMissingName) {
    const MissingCase& c = GetParam();
    tavrilo::text::Message errorText;
    const auto table = kernelTable(c.removed);
    auto library = createPipelineLibrary(device, {table, {}}, errorText);
    ASSERT_TRUE(library);
    const std::span<const std::string_view> owners[] = {kEngineKernels, kGlowPassesKernels,
                                                        kDenoisePassesKernels, kDofPassesKernels};
    // The span of names the chosen owner asks for; the vector below has one slot per name, filled
    // by index.
    const auto names = owners[c.owner];
    std::vector<std::shared_ptr<ComputePipeline>> pipelines(names.size());
    EXPECT_FALSE(createPipelines(device, library, names, pipelines, errorText));
    EXPECT_EQ(errorText.logText(), c.errorText);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool removed = std::find(c.removed.begin(), c.removed.end(), names[i]) != c.removed.end();
        // A slot is null exactly when its name was removed, which shows that one failure does not
        // stop the remaining pipelines being made.
        EXPECT_EQ(pipelines[i] == nullptr, removed) << names[i];
    }
}

// The last argument names each instance after its case, for example
// `Cases/MissingKernel.FailsItsOwnerWithTheLastMissingName/denoise`.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingKernel,
    ::testing::Values(
        // An image form that the frame loop never dispatches still fails the glow passes.
        MissingCase{"image_form", {"recoveryPrefilterImage"}, 1, "kernel not found: recoveryPrefilterImage"},
        MissingCase{"two_in_dof", {"dofGather", "dofBox"}, 3, "kernel not found: dofGather"},
        MissingCase{"engine_first_and_last",
                    {"previewOverlay", "processCameraFrame"},
                    0,
                    "kernel not found: previewOverlay"},
        MissingCase{"denoise", {"denoiseChroma"}, 2, "kernel not found: denoiseChroma"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(Pipelines, ALibraryThatDoesNotCompileAsksForNoPipeline) {
    auto table = kernelTable();
    // A second `glowBlur` entry: a name defined twice stops the whole library from building.
    table.push_back({"glowBlur", &tavrilo::gpu::perThread<&doNothing>});
    tavrilo::text::Message errorText;
    double milliseconds = -1.0;
    EXPECT_FALSE(createPipelineLibrary(device, {table, {}}, errorText, &milliseconds));
    EXPECT_EQ(errorText.logText(), "shader compilation failed: kernel glowBlur is defined twice");
    // The build time is reported even when the build fails.
    EXPECT_GE(milliseconds, 0.0);
    // A null device also fails, but the text carries no cause and reads "unknown error".
    EXPECT_FALSE(createPipelineLibrary(nullptr, {table, {}}, errorText));
    EXPECT_EQ(errorText.logText(), "shader compilation failed: unknown error");
}

TEST_F(Pipelines, APipelineTheDeviceCannotMakeNamesTheKernelAndTheReason) {
    // The third field asks for 65536 bytes of threadgroup memory; the library still builds, and
    // only pipeline creation checks it against the device's 32768.
    const KernelDescriptor table[] = {{"denoiseLuma", &tavrilo::gpu::perThread<&doNothing>, 65536}};
    tavrilo::text::Message errorText;
    auto library = createPipelineLibrary(device, {table, {}}, errorText);
    ASSERT_TRUE(library);
    EXPECT_FALSE(createComputePipeline(device, library, "denoiseLuma", errorText));
    EXPECT_EQ(
        errorText.logText(),
        "cannot create pipeline denoiseLuma: kernel denoiseLuma needs 65536 bytes of threadgroup memory; "
        "the device has 32768");
    EXPECT_FALSE(createComputePipeline(nullptr, library, "denoiseLuma", errorText));
    EXPECT_EQ(errorText.logText(), "cannot create pipeline denoiseLuma: unknown error");
}

// A successful creation leaves an earlier error text untouched, while a failure replaces it: with
// a null library the text names the kernel asked for.
TEST_F(Pipelines, SuccessLeavesTheErrorTextAlone) {
    tavrilo::text::Message errorText("kernel not found: earlier");
    const auto table = kernelTable();
    auto library = createPipelineLibrary(device, {table, {}}, errorText);
    ASSERT_TRUE(library);
    EXPECT_TRUE(createComputePipeline(device, library, "glowBlur", errorText));
    EXPECT_EQ(errorText.logText(), "kernel not found: earlier");
    EXPECT_FALSE(createComputePipeline(device, nullptr, "glowBlur", errorText));
    EXPECT_EQ(errorText.logText(), "kernel not found: glowBlur");
}

TEST(Describe, WithoutAnErrorIsUnknownError) {
    // With no error object, `describe` yields a single message reading "unknown error".
    EXPECT_EQ(describe(nullptr).messages.at(0).logText(), "unknown error");
    const tavrilo::gpu::Error error{"out of memory"};
    EXPECT_EQ(describe(&error), tavrilo::text::name("out of memory")); // the device's own words
}

TEST_F(Pipelines, WorkingTexturesAreFloatPrivateSingleLevelAndUsable) {
    // The two-argument form picks the float format; the form with an explicit format is checked
    // with `rg16Float` below.
    auto texture = makeTexture(device, 7, 5);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelFormat(), PixelFormat::rgba32Float); // the device filters 32-bit floats
    EXPECT_EQ(texture->width(), 7);
    EXPECT_EQ(texture->height(), 5);
    EXPECT_EQ(texture->mipmapLevelCount(), 1);
    EXPECT_EQ(texture->storageMode(), tavrilo::gpu::StorageMode::privateStorage);
    EXPECT_EQ(texture->usage(), tavrilo::gpu::usageShaderRead | tavrilo::gpu::usageShaderWrite);
    auto half = makeTexture(device, PixelFormat::rg16Float, 3, 2);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->pixelFormat(), PixelFormat::rg16Float);
    // A zero width yields no texture.
    EXPECT_FALSE(makeTexture(device, PixelFormat::r16Float, 0, 2));

    tavrilo::text::Message errorText;
    const auto table = kernelTable();
    auto library = createPipelineLibrary(device, {table, {}}, errorText);
    auto pipeline = createComputePipeline(device, library, "writePosition", errorText);
    ASSERT_TRUE(pipeline);
    auto queue = device->newCommandQueue();
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline);
    encoder.setTexture(texture, 0);
    // The grid is exactly 7 × 5 threads, though a group is 16 × 16; the reads below check that the
    // edge threads at x = 6 and y = 4 ran.
    encoder.dispatchThreads(Size3{7, 5, 1}, Size3{16, 16, 1});
    encoder.endEncoding();
    // The command buffer is committed and then waited on, so the reads below see what the kernel
    // wrote.
    commands->commit();
    commands->waitUntilCompleted();
    // `cpuTexture` reaches the CPU device's storage, so a private texture can still be read back
    // here.
    EXPECT_EQ(tavrilo::gpu::cpu::cpuTexture(texture)->read(6, 4).x, 6.0f);
    EXPECT_EQ(tavrilo::gpu::cpu::cpuTexture(texture)->read(6, 4).y, 4.0f);
    EXPECT_EQ(tavrilo::gpu::cpu::cpuTexture(texture)->read(0, 0).z, 1.0f);
}

} // namespace
} // namespace qlet::gpu

// The Vulkan device's own bookkeeping, on Mesa's lavapipe with the validation layer (CTest pins the
// driver): command slots and recordings used again frame after frame, so a warm frame records without
// allocating, read-backs lent from the device's memory, pictures handed over that reach the image
// before anything reads it, pipelines made behind the caller's back and waited for by the frames that
// need them. Two small kernels of its own keep the pipelines quick to make.
#include "platform/gpu/vulkan_device.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <new>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// Operator new counted on the thread that points this at its counter: what recording a frame
// allocates, whatever the queue's other threads do meanwhile.
namespace {
thread_local long* allocationsHere = nullptr;
}

void* operator new(std::size_t size) {
    if (allocationsHere != nullptr) ++*allocationsHere;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace tavrilo::gpu;
namespace vk = tavrilo::gpu::vulkan;

constexpr const char* kKernels = R"(#version 450
#extension GL_EXT_samplerless_texture_functions : require
#ifdef QLS_KERNEL_fill
layout(local_size_x = 8, local_size_y = 8) in;
layout(binding = 0) uniform writeonly image2D target;
layout(std430, binding = 32) readonly buffer Params { vec4 colour; };
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(p, imageSize(target)))) return;
    imageStore(target, p, colour);
}
#endif
#ifdef QLS_KERNEL_copy
layout(local_size_x = 8, local_size_y = 8) in;
layout(binding = 0) uniform utexture2D source;
layout(binding = 1) uniform writeonly image2D target;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(p, imageSize(target)))) return;
    imageStore(target, p, vec4(texelFetch(source, p, 0)) / 255.0);
}
#endif
#if !defined(QLS_KERNEL_fill) && !defined(QLS_KERNEL_copy)
layout(local_size_x = 1) in;
void main() {}
#endif
)";

constexpr int kWidth = 37, kHeight = 21;

// A device on lavapipe, with the validation layer unless told otherwise, and a pipeline of kKernels
// for each name.
void makeDevice(vk::DeviceOptions options, const std::vector<const char*>& names,
                std::shared_ptr<vk::Device>& device,
                std::vector<std::shared_ptr<ComputePipelineState>>& pipelines, bool validation = true) {
    options.allowCpuDevice = true;
    options.validation = validation;
    tavrilo::text::Message error;
    device = vk::Device::create(options, error);
    ASSERT_TRUE(device) << error;
    Error failure;
    auto library = device->newLibrary(kKernels, &failure);
    ASSERT_TRUE(library) << failure.description;
    for (const char* name : names) {
        pipelines.push_back(device->newComputePipelineState(*library, name, &failure));
        ASSERT_TRUE(pipelines.back()) << failure.description;
    }
}

// Whether every texel of `texture` is `grey`, opaque.
bool allGrey(const Texture& texture, std::uint8_t grey) {
    std::vector<std::uint8_t> bytes(std::size_t(kWidth) * kHeight * 4);
    if (!texture.getBytes(bytes.data(), std::size_t(kWidth) * 4, {0, 0, 0, kWidth, kHeight, 1}, 0))
        return false;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != (i % 4 == 3 ? 255 : grey)) return false;
    return true;
}

class VulkanDevice : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::shared_ptr<ComputePipelineState>> pipelines;
        ASSERT_NO_FATAL_FAILURE(makeDevice({}, {"fill", "copy"}, device, pipelines, validation));
        fill = pipelines[0];
        copy = pipelines[1];
        queue = device->newVulkanCommandQueue();
    }
    void TearDown() override {
        if (device) EXPECT_EQ(device->validationErrors(), 0) << device->firstValidationError();
    }

    std::shared_ptr<Texture> target() {
        auto d = TextureDescriptor::texture2D(PixelFormat::rgba8Unorm, kWidth, kHeight);
        d.usage = usageShaderRead | usageShaderWrite;
        return device->newTexture(d);
    }

    // A frame that fills `texture` with one grey and reads it back.
    struct Frame {
        std::shared_ptr<CommandBuffer> commands;
        std::shared_ptr<Texture> shown;
    };
    Frame fillFrame(const std::shared_ptr<Texture>& texture, std::uint8_t grey) {
        Frame f{queue->commandBuffer(), nullptr};
        auto& e = f.commands->computeCommandEncoder();
        e.setComputePipelineState(fill);
        e.setTexture(texture, 0);
        const float v = float(grey) / 255.0f;
        const float colour[4] = {v, v, v, 1.0f};
        e.setBytes(colour, sizeof colour, 0);
        e.dispatchThreads({std::uint32_t(kWidth), std::uint32_t(kHeight), 1}, {8, 8, 1});
        e.endEncoding();
        f.shown = f.commands->readBack(texture);
        f.commands->commit();
        return f;
    }

    bool validation = true;
    std::shared_ptr<vk::Device> device;
    std::shared_ptr<ComputePipelineState> fill;
    std::shared_ptr<ComputePipelineState> copy;
    std::shared_ptr<vk::CommandQueue> queue;
};

// Without the validation layer, whose own bookkeeping allocates on every command.
class VulkanRecording : public VulkanDevice {
protected:
    VulkanRecording() { validation = false; }
};

// Recording a frame allocates nothing once the queue has warmed up, as on the processor's device:
// what a command buffer keeps for its work (the objects it uses, its parameter memory, its handlers)
// goes into vectors the queue hands on to its next command buffers.
TEST_F(VulkanRecording, AFrameAllocatesNothingOnceWarm) {
    auto texture = target();
    ASSERT_TRUE(texture);
    // What recording `dispatches` dispatches, a read-back and a handler allocates; the buffer is gone
    // (its recording handed back) when this returns.
    const auto record = [&](int dispatches) {
        auto commands = queue->commandBuffer();
        long allocations = 0;
        allocationsHere = &allocations;
        auto& e = commands->computeCommandEncoder();
        e.setComputePipelineState(fill);
        e.setTexture(texture, 0);
        for (int i = 0; i < dispatches; ++i) {
            const float colour[4] = {float(i) / float(dispatches), 0.5f, 0.25f, 1.0f};
            e.setBytes(colour, sizeof colour, 0);
            e.dispatchThreads({std::uint32_t(kWidth), std::uint32_t(kHeight), 1}, {8, 8, 1});
        }
        e.endEncoding();
        std::shared_ptr<Texture> shown = commands->readBack(texture);
        commands->addCompletedHandler([](CommandBuffer&) {});
        allocationsHere = nullptr;
        commands->commit();
        commands->waitUntilCompleted();
        EXPECT_EQ(commands->status(), CommandBufferStatus::completed) << commands->error();
        EXPECT_TRUE(shown);
        std::weak_ptr<CommandBuffer> handedBack = commands;
        commands.reset();
        shown.reset();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!handedBack.expired() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(handedBack.expired()) << "the completion thread kept the buffer";
        return allocations;
    };
    for (int i = 0; i < 3; ++i)
        record(100); // warm-up: the vectors grow, parameter memory is made
    EXPECT_EQ(record(1), 0);
    EXPECT_EQ(record(100), 0);
}

// Two frames in flight, each recorded while the completion thread finishes the one before: once the
// first few have run, frames make no more command pools and fences, and each still shows its own
// picture. Buffers dropped unsubmitted or failed give theirs back too.
TEST_F(VulkanDevice, SteadyFramesMakeNoCommandSlots) {
    auto texture = target();
    ASSERT_TRUE(texture);
    std::deque<std::pair<Frame, std::uint8_t>> inFlight;
    std::size_t madeAfterWarmUp = 0;
    for (int i = 0; i < 40; ++i) {
        if (i == 8) madeAfterWarmUp = queue->commandSlotsMade();
        if (i % 10 == 5) {
            queue->commandBuffer().reset(); // recorded nothing, never committed
            auto misused = queue->commandBuffer();
            misused->computeCommandEncoder().dispatchThreads({1, 1, 1}, {1, 1, 1}); // no pipeline
            misused->commit();
            misused->waitUntilCompleted();
            EXPECT_EQ(misused->status(), CommandBufferStatus::error);
        }
        const std::uint8_t grey = std::uint8_t(i * 6 + 3);
        inFlight.emplace_back(fillFrame(texture, grey), grey);
        if (inFlight.size() == 2) {
            auto [frame, expected] = std::move(inFlight.front());
            inFlight.pop_front();
            frame.commands->waitUntilCompleted();
            ASSERT_EQ(frame.commands->status(), CommandBufferStatus::completed) << frame.commands->error();
            ASSERT_TRUE(frame.shown);
            EXPECT_TRUE(allGrey(*frame.shown, expected)) << "frame " << int(expected);
        }
    }
    for (auto& [frame, grey] : inFlight)
        frame.commands->waitUntilCompleted();
    EXPECT_GT(madeAfterWarmUp, 0u);
    EXPECT_LE(madeAfterWarmUp, 4u);
    EXPECT_EQ(queue->commandSlotsMade(), madeAfterWarmUp);
}

// A read-back is the device's memory lent to the host: a held one keeps its picture while later
// frames read back theirs, a released one comes back for the next frame, and whatever the host still
// holds keeps the device alive, which goes once nothing holds anything of it.
TEST_F(VulkanDevice, AReadBackIsLentAndKeepsTheDeviceAlive) {
    auto texture = target();
    ASSERT_TRUE(texture);
    Frame first = fillFrame(texture, 40);
    first.commands->waitUntilCompleted();
    Frame second = fillFrame(texture, 200);
    second.commands->waitUntilCompleted();
    ASSERT_TRUE(first.shown && second.shown);
    EXPECT_NE(first.shown.get(), second.shown.get());
    EXPECT_TRUE(allGrey(*first.shown, 40));
    EXPECT_TRUE(allGrey(*second.shown, 200));

    const Texture* lent = second.shown.get();
    second = Frame{};
    Frame third = fillFrame(texture, 90);
    third.commands->waitUntilCompleted();
    EXPECT_EQ(third.shown.get(), lent) << "the released read-back comes back";
    EXPECT_TRUE(allGrey(*third.shown, 90));
    EXPECT_TRUE(allGrey(*first.shown, 40));

    // Everything but the held read-backs let go: the device stays for them, then goes.
    EXPECT_EQ(device->validationErrors(), 0) << device->firstValidationError();
    std::weak_ptr<vk::Device> weak = device;
    third.commands.reset();
    first.commands.reset();
    texture.reset();
    fill.reset();
    copy.reset();
    queue.reset();
    device.reset();
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(allGrey(*first.shown, 40));
    first.shown.reset();
    third.shown.reset();
    EXPECT_TRUE(weak.expired());
}

// A picture handed over reaches the image before the host reads it and before the first frame that
// binds it reads it; the next picture in the same pooled texture replaces it.
TEST_F(VulkanDevice, APictureHandedOverIsWhatTheHostAndTheFirstFrameSee) {
    std::vector<std::uint8_t> picture(std::size_t(kWidth + 3) * kHeight);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = std::uint8_t(i * 7 % 251);
    auto d = TextureDescriptor::texture2D(PixelFormat::r8Unorm, kWidth, kHeight);
    d.usage = usageShaderRead;
    auto expect = [&](const std::vector<std::uint8_t>& texels, const char* what) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::size_t at = std::size_t(y) * (kWidth + 3) + std::size_t(x);
                ASSERT_EQ(texels[std::size_t(y) * kWidth + std::size_t(x)], picture[at])
                    << what << " at " << x << "," << y;
            }
    };

    auto handed = device->newTexture(d, picture.data(), kWidth + 3, nullptr);
    ASSERT_TRUE(handed);
    std::vector<std::uint8_t> read(std::size_t(kWidth) * kHeight);
    ASSERT_TRUE(handed->getBytes(read.data(), kWidth, {0, 0, 0, kWidth, kHeight, 1}, 0));
    expect(read, "read by the host");
    std::uint8_t corner[4] = {};
    ASSERT_TRUE(handed->getBytes(corner, 2, {kWidth - 2, kHeight - 2, 0, 2, 2, 1}, 0));
    EXPECT_EQ(corner[0], picture[std::size_t(kHeight - 2) * (kWidth + 3) + std::size_t(kWidth - 2)]);
    EXPECT_EQ(corner[3], picture[std::size_t(kHeight - 1) * (kWidth + 3) + std::size_t(kWidth - 1)]);
    const Texture* pooled = handed.get();
    handed.reset();

    for (auto& p : picture)
        p = std::uint8_t(p + 1);
    handed = device->newTexture(d, picture.data(), kWidth + 3, nullptr);
    ASSERT_EQ(handed.get(), pooled);
    auto out = target();
    auto commands = queue->commandBuffer();
    auto& e = commands->computeCommandEncoder();
    e.setComputePipelineState(copy);
    e.setTexture(handed, 0);
    e.setTexture(out, 1);
    e.dispatchThreads({std::uint32_t(kWidth), std::uint32_t(kHeight), 1}, {8, 8, 1});
    e.endEncoding();
    auto shown = commands->readBack(out);
    commands->commit();
    commands->waitUntilCompleted();
    ASSERT_EQ(commands->status(), CommandBufferStatus::completed) << commands->error();
    std::vector<std::uint8_t> rgba(std::size_t(kWidth) * kHeight * 4);
    ASSERT_TRUE(shown->getBytes(rgba.data(), std::size_t(kWidth) * 4, {0, 0, 0, kWidth, kHeight, 1}, 0));
    for (std::size_t i = 0; i < read.size(); ++i)
        read[i] = rgba[i * 4];
    expect(read, "seen by the frame");

    // A region the host writes over a picture handed over keeps the rest of the picture.
    for (auto& p : picture)
        p = std::uint8_t(p + 1);
    handed = device->newTexture(d, picture.data(), kWidth + 3, nullptr);
    ASSERT_TRUE(handed);
    const std::uint8_t patch[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(handed->replaceRegion({4, 5, 0, 3, 2, 1}, 0, patch, 3));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture[std::size_t(5 + y) * (kWidth + 3) + std::size_t(4 + x)] = patch[y * 3 + x];
    ASSERT_TRUE(handed->getBytes(read.data(), kWidth, {0, 0, 0, kWidth, kHeight, 1}, 0));
    expect(read, "with a region written over");
}

// Pipelines are made after they are asked for, by the device's builders or, without builders, by the
// first dispatch that needs one: frames recorded at once, on several threads, some sharing a
// pipeline, wait for theirs (or make it) and each shows its own grey; pipelines dropped before they
// are made take nothing with them.
TEST(VulkanDeviceBuilds, FramesRecordedBeforeTheirPipelinesAreMadeWaitForThem) {
    for (const int builders : {0, 1, -1}) {
        SCOPED_TRACE("builders " + std::to_string(builders));
        vk::DeviceOptions options;
        options.pipelineBuilders = builders;
        std::shared_ptr<vk::Device> device;
        std::vector<std::shared_ptr<ComputePipelineState>> fills;
        ASSERT_NO_FATAL_FAILURE(makeDevice(options, std::vector<const char*>(6, "fill"), device, fills));
        constexpr int kThreads = 4;
        std::atomic<int> right{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                auto queue = device->newVulkanCommandQueue();
                auto d = TextureDescriptor::texture2D(PixelFormat::rgba8Unorm, kWidth, kHeight);
                d.usage = usageShaderRead | usageShaderWrite;
                auto texture = device->newTexture(d);
                if (!texture) return;
                auto commands = queue->commandBuffer();
                auto& e = commands->computeCommandEncoder();
                e.setComputePipelineState(fills[std::size_t(t / 2)]); // two threads to a pipeline
                e.setTexture(texture, 0);
                const std::uint8_t grey = std::uint8_t(30 + 50 * t);
                const float v = float(grey) / 255.0f;
                const float colour[4] = {v, v, v, 1.0f};
                e.setBytes(colour, sizeof colour, 0);
                e.dispatchThreads({std::uint32_t(kWidth), std::uint32_t(kHeight), 1}, {8, 8, 1});
                e.endEncoding();
                auto shown = commands->readBack(texture);
                commands->commit();
                commands->waitUntilCompleted();
                if (commands->status() == CommandBufferStatus::completed && shown && allGrey(*shown, grey))
                    ++right;
            });
        }
        fills.resize(2); // the rest dropped, made or not
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(right.load(), kThreads);
        EXPECT_EQ(device->validationErrors(), 0) << device->firstValidationError();
    }
}

// A save of the pipeline cache asked for while pipelines are still being made is written once they
// are, or once the ones not yet begun are dropped; either way the file is there when the device goes.
TEST(VulkanDeviceCache, TheCacheIsWrittenOnceThePipelinesAskedForAreMadeOrDropped) {
    struct Case {
        const char* what;
        bool waitForThem;
    };
    for (const Case& c : {Case{"made", true}, Case{"dropped at once", false}}) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path directory =
            std::filesystem::temp_directory_path() / ("tavrilo-vulkan-builds-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory);
        vk::DeviceOptions options;
        options.pipelineCacheDirectory = directory.string();
        std::shared_ptr<vk::Device> device;
        std::vector<std::shared_ptr<ComputePipelineState>> pipelines;
        ASSERT_NO_FATAL_FAILURE(makeDevice(
            options, {"fill", "copy", "fill", "copy", "fill", "copy", "fill", "copy"}, device, pipelines));
        device->savePipelineCache();
        if (c.waitForThem) {
            for (const auto& pipeline : pipelines) {
                std::string why;
                EXPECT_TRUE(std::static_pointer_cast<vk::ComputePipelineState>(pipeline)->waitUntilMade(why))
                    << why;
            }
        }
        pipelines.clear();
        EXPECT_EQ(device->validationErrors(), 0) << device->firstValidationError();
        device.reset();
        int cacheFiles = 0;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            cacheFiles += entry.path().filename().string().rfind("vulkan-pipelines-", 0) == 0 &&
                          entry.path().extension() == ".bin";
        EXPECT_EQ(cacheFiles, 1);
        std::filesystem::remove_all(directory);
    }
}

// A fresh folder for compiled kernels, removed when the test ends.
struct KernelFolder {
    explicit KernelFolder(const char* name)
        : path(std::filesystem::temp_directory_path() /
               (std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~KernelFolder() { std::filesystem::remove_all(path); }
    std::vector<std::filesystem::path> kernels() const {
        std::vector<std::filesystem::path> found;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path, ignored))
            if (entry.path().filename().string().rfind("spirv-", 0) == 0) found.push_back(entry.path());
        return found;
    }
    std::filesystem::path path;
};

// A start of `text` with its kernels kept in `folder`: the whole text and the `fill` kernel, read
// from the folder or compiled. How many were compiled.
int startWithKernels(const KernelFolder& folder, const std::string& text) {
    vk::DeviceOptions options;
    options.allowCpuDevice = true;
    options.pipelineCacheDirectory = folder.path.string();
    std::atomic<int> compiles{0};
    options.beforeCompile = [&](std::string_view, const std::stop_token&) { ++compiles; };
    tavrilo::text::Message error;
    auto device = vk::Device::create(options, error);
    EXPECT_TRUE(device) << error;
    if (!device) return -1;
    Error failure;
    auto library = device->newLibrary(text, &failure);
    EXPECT_TRUE(library) << failure.description;
    if (library) {
        EXPECT_TRUE(device->newComputePipelineState(*library, "fill", &failure)) << failure.description;
    }
    return compiles.load();
}

// Kernels of another text are pruned after a day without use, and reading a kept kernel is a use: two
// versions started in turn, the first installed days ago, keep each other's kernels instead of
// compiling them again at every start.
TEST(VulkanDeviceKernels, AKernelReadFromTheFolderCountsAsUsedWhenOtherTextsArePruned) {
    const KernelFolder folder("tavrilo-vulkan-kernel-use");
    const std::string older = kKernels;
    const std::string newer = std::string(kKernels) + "// the next version\n";
    ASSERT_EQ(startWithKernels(folder, older), 2);
    const auto kept = folder.kernels();
    ASSERT_EQ(kept.size(), 2u);
    const auto twoDaysAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    for (const auto& path : kept)
        std::filesystem::last_write_time(path, twoDaysAgo);
    EXPECT_EQ(startWithKernels(folder, older), 0) << "kept kernels were compiled again";
    EXPECT_EQ(startWithKernels(folder, newer), 2);
    EXPECT_EQ(startWithKernels(folder, older), 0) << "the next version's start removed kernels in use";
    EXPECT_EQ(folder.kernels().size(), 4u);
}

// Once the start is stopped the device compiles nothing: a kernel it has not compiled before and a
// new text fail with the stop's reason and leave no file, while a kept kernel is still read.
TEST(VulkanDeviceKernels, AfterAStopNoKernelIsCompiledButKeptOnesAreRead) {
    const KernelFolder folder("tavrilo-vulkan-kernel-stop");
    ASSERT_EQ(startWithKernels(folder, kKernels), 2);
    std::stop_source stop;
    vk::DeviceOptions options;
    options.pipelineCacheDirectory = folder.path.string();
    options.stop = stop.get_token();
    std::shared_ptr<vk::Device> device;
    std::vector<std::shared_ptr<ComputePipelineState>> pipelines;
    ASSERT_NO_FATAL_FAILURE(makeDevice(options, {}, device, pipelines));
    stop.request_stop();
    Error failure;
    auto library = device->newLibrary(kKernels, &failure);
    ASSERT_TRUE(library) << failure.description;
    EXPECT_TRUE(device->newComputePipelineState(*library, "fill", &failure)) << failure.description;
    failure = {};
    EXPECT_FALSE(device->newComputePipelineState(*library, "copy", &failure));
    EXPECT_EQ(failure.description, vk::kStartStopped);
    failure = {};
    EXPECT_FALSE(device->newLibrary(std::string(kKernels) + "// another text\n", &failure));
    EXPECT_EQ(failure.description, vk::kStartStopped);
    EXPECT_EQ(folder.kernels().size(), 2u);
    EXPECT_EQ(device->validationErrors(), 0) << device->firstValidationError();
}

} // namespace

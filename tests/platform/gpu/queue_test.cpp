// Command buffers on a queue: commit order, completion handlers, times, errors, and resources kept
// alive while a buffer uses them.
#include "gpu_test_support.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrilo::gpu::cpu {
namespace {

using qls::float4;
using testing::GpuFixture;

// The gate is shared by all tests. Queue opens it on setup and teardown so that a failing test
// never leaves the executor spinning.
std::atomic<bool> gGateOpen{false};
std::atomic<std::thread::id> gKernelThread;

// Holds the executor until the test opens the gate.
void waitAtGate(const Arguments&, ThreadPosition) {
    // Yielding in a loop keeps the buffer's single thread busy, so every buffer committed after it
    // waits.
    while (!gGateOpen.load())
        std::this_thread::yield();
}

// Appends the inline index to a log: element 0 is the length, the entries follow. Runs as a single
// thread, so the log shows the order in which command buffers ran.
void appendIndex(const Arguments& a, ThreadPosition) {
    std::uint32_t* log = a.elements<std::uint32_t>(0);
    // The entry is written before the length grows. There is no atomic, because only one thread
    // ever appends.
    log[1 + log[0]] = a.constant<std::uint32_t>(1);
    log[0] += 1;
    gKernelThread.store(std::this_thread::get_id());
}

void fill(const Arguments& a, ThreadPosition p) {
    a.texture(0).write(float4(a.constant<float>(0)), int(p.x), int(p.y));
}

void copyToBuffer(const Arguments& a, ThreadPosition p) {
    const Texture& source = a.texture(0);
    // The index is row-major by the texture's width, matching the 20 x 18 output buffer.
    a.elements<float>(1)[std::size_t(p.y) * std::size_t(source.width()) + p.x] =
        source.read(int(p.x), int(p.y)).x;
}

const KernelDescriptor kKernels[] = {
    {"waitAtGate", &perThread<&waitAtGate>},
    {"appendIndex", &perThread<&appendIndex>},
    {"fill", &perThread<&fill>},
    {"copyToBuffer", &perThread<&copyToBuffer>},
};

class Queue : public GpuFixture {
protected:
    void SetUp() override {
        gGateOpen = true;
        makeDevice(kKernels);
    }
    void TearDown() override { gGateOpen = true; }

    // The gate closes before the waitAtGate buffer is recorded. The caller commits it, and
    // everything committed afterwards queues behind it until the gate opens.
    std::shared_ptr<gpu::CommandBuffer> gated() {
        gGateOpen = false;
        auto commands = queue->commandBuffer();
        auto& encoder = commands->computeCommandEncoder();
        encoder.setComputePipelineState(pipeline("waitAtGate"));
        encoder.dispatchThreads(Size3{1, 1, 1}, Size3{16, 16, 1});
        return commands;
    }
};

TEST_F(Queue, RunsCommandBuffersInCommitOrderAndCompletesThemOnAnotherThread) {
    const int count = 30;
    auto log = device->newBuffer((count + 1) * 4);
    std::mutex mutex;
    std::vector<int> completions;
    std::vector<std::thread::id> handlerThreads;
    std::vector<std::shared_ptr<gpu::CommandBuffer>> buffers;

    auto gate = gated();
    gate->commit(); // everything below queues up behind it
    for (int i = 0; i < count; ++i) {
        auto commands = queue->commandBuffer();
        auto& encoder = commands->computeCommandEncoder();
        encoder.setComputePipelineState(pipeline("appendIndex"));
        encoder.setBuffer(log, 0, 0);
        const std::uint32_t index = std::uint32_t(i);
        encoder.setBytes(&index, 4, 1);
        encoder.dispatchThreads(Size3{1, 1, 1}, Size3{16, 16, 1});
        encoder.endEncoding();
        // i is captured by value, so each handler logs its own buffer's position in commit order.
        commands->addCompletedHandler([&, i](gpu::CommandBuffer& done) {
            std::lock_guard lock(mutex);
            completions.push_back(i);
            handlerThreads.push_back(std::this_thread::get_id());
            EXPECT_EQ(done.status(), CommandBufferStatus::completed);
        });
        commands->commit();
        // The gate still holds, so no buffer can have completed by the time commit returns.
        EXPECT_NE(commands->status(), CommandBufferStatus::completed);
        buffers.push_back(commands);
    }
    gGateOpen = true;
    // Waiting on the last buffer is enough, since buffers run in commit order.
    buffers.back()->waitUntilCompleted();
    // Releasing the queue waits for its completion thread, so every handler has run before
    // completions is read.
    queue.reset(); // drains the completion thread

    auto entries = contents<std::uint32_t>(log);
    ASSERT_EQ(entries[0], std::uint32_t(count));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(entries[1 + std::size_t(i)], std::uint32_t(i));
    ASSERT_EQ(completions.size(), std::size_t(count));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(completions[std::size_t(i)], i);
    for (auto id : handlerThreads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_NE(id, gKernelThread.load());
    }
    for (int i = 0; i < count; ++i) {
        const auto& b = *buffers[std::size_t(i)];
        EXPECT_EQ(b.status(), CommandBufferStatus::completed);
        EXPECT_LE(b.gpuStartTime(), b.gpuEndTime());
        if (i > 0) {
            // Each buffer must start no earlier than the one before it ended, so none of their
            // runs overlap.
            EXPECT_LE(buffers[std::size_t(i) - 1]->gpuEndTime(), b.gpuStartTime());
        }
    }
    EXPECT_LE(gate->gpuEndTime(), buffers.front()->gpuStartTime());
}

// The caller lets go of a texture (as a ring replaces it) while a committed buffer still has to
// write and read it: the buffer keeps it alive, and it goes once the buffer is done.
TEST_F(Queue, KeepsReplacedTexturesAliveUntilTheBufferIsDone) {
    auto texture = device->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::r32Float, 20, 18));
    std::weak_ptr<Texture> watch = texture;
    auto out = device->newBuffer(20 * 18 * 4);

    auto gate = gated();
    gate->commit();
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline("fill"));
    encoder.setTexture(texture, 0);
    const float value = 5.0f;
    encoder.setBytes(&value, 4, 0);
    encoder.dispatchThreads(Size3{20, 18, 1}, Size3{16, 16, 1});
    encoder.setComputePipelineState(pipeline("copyToBuffer"));
    encoder.setBuffer(out, 0, 1);
    encoder.dispatchThreads(Size3{20, 18, 1}, Size3{16, 16, 1});
    commands->commit();

    // After this replacement, the committed buffer is the only owner of the old texture.
    texture = device->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::r32Float, 20, 18)); // replaced
    // The gate still holds the buffer, so the texture it has yet to fill must still be alive.
    EXPECT_FALSE(watch.expired());
    gGateOpen = true;
    commands->waitUntilCompleted();
    for (float v : contents<float>(out))
        ASSERT_EQ(v, 5.0f);
    queue.reset();
    // The test's own handle, commands, is still alive here, so the buffer must let go of its
    // texture once it has run and the queue has drained.
    EXPECT_TRUE(watch.expired());
}

struct MisuseCase {
    const char* name;
    // record receives the encoder, the appendIndex pipeline and the 32-byte log buffer.
    void (*record)(gpu::ComputeCommandEncoder&, const std::shared_ptr<gpu::ComputePipelineState>&,
                   const std::shared_ptr<gpu::Buffer>&);
    const char* error;
};

void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }

class Misuse : public Queue, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(Misuse, FailsTheBufferAndRunsNothing) {
    auto log = device->newBuffer(8 * 4);
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setBuffer(log, 0, 0);
    // The misuse is recorded before a valid dispatch. The whole buffer must fail and nothing in it
    // may run, including that later dispatch, so log[0] stays 0.
    GetParam().record(encoder, pipeline("appendIndex"), log);
    encoder.setComputePipelineState(pipeline("appendIndex"));
    encoder.dispatchThreads(Size3{1, 1, 1}, Size3{16, 16, 1});
    std::atomic<bool> handled{false};
    commands->addCompletedHandler(
        [&](gpu::CommandBuffer& b) { handled = b.status() == CommandBufferStatus::error; });
    commands->commit();
    commands->waitUntilCompleted();
    queue.reset();
    EXPECT_EQ(commands->status(), CommandBufferStatus::error);
    EXPECT_EQ(commands->error(), GetParam().error);
    EXPECT_TRUE(handled.load());
    EXPECT_EQ(contents<std::uint32_t>(log)[0], 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Misuse,
    ::testing::Values(MisuseCase{"texture_index", [](auto& e, auto&, auto&) { e.setTexture(nullptr, 32); },
                                 "texture index 32 is outside 0..31"},
                      MisuseCase{"buffer_index", [](auto& e, auto&, auto& b) { e.setBuffer(b, 0, -1); },
                                 "buffer index -1 is outside 0..30"},
                      MisuseCase{"buffer_offset", [](auto& e, auto&, auto& b) { e.setBuffer(b, 36, 2); },
                                 "buffer offset 36 does not fit a buffer of 32 bytes"},
                      MisuseCase{"buffer_offset_misaligned",
                                 [](auto& e, auto&, auto& b) { e.setBuffer(b, 4, 2); },
                                 "buffer offset 4 is not a multiple of 16"},
                      MisuseCase{"too_many_bytes",
                                 [](auto& e, auto&, auto&) {
                                     static const std::vector<std::byte> bytes(4097);
                                     e.setBytes(bytes.data(), bytes.size(), 3);
                                 },
                                 "inline bytes of 4097 bytes at index 3 (at most 4096)"},
                      MisuseCase{"no_pipeline",
                                 [](auto& e, auto&, auto&) {
                                     e.setComputePipelineState(nullptr);
                                     e.dispatchThreads(Size3{1, 1, 1}, Size3{16, 16, 1});
                                 },
                                 "dispatch without a compute pipeline"},
                      MisuseCase{"threadgroup_too_large",
                                 [](auto& e, auto& p, auto&) {
                                     e.setComputePipelineState(p);
                                     // 64 * 32 gives a threadgroup of 2048 threads, which
                                     // appendIndex's pipeline does not accept.
                                     e.dispatchThreads(Size3{1, 1, 1}, Size3{64, 32, 1});
                                 },
                                 "threadgroup of 2048 threads for appendIndex"}),
    [](const ::testing::TestParamInfo<MisuseCase>& info) { return std::string(info.param.name); });

TEST_F(Queue, ABufferCommittedAfterItsQueueEndedFailsAtOnce) {
    auto commands = queue->commandBuffer();
    queue.reset();
    bool handled = false;
    commands->addCompletedHandler([&](gpu::CommandBuffer&) { handled = true; });
    // With the queue already gone, commit fails at once and runs the handler itself before it
    // returns.
    commands->commit();
    EXPECT_EQ(commands->status(), CommandBufferStatus::error);
    EXPECT_EQ(commands->error(), "the command queue no longer exists");
    EXPECT_TRUE(handled);
    commands->waitUntilCompleted(); // returns at once
}

TEST_F(Queue, UncommittedBuffersAndSecondCommitsAreHarmless) {
    auto log = device->newBuffer(4 * 4);
    {
        auto dropped = queue->commandBuffer();
        dropped->computeCommandEncoder().setBuffer(log, 0, 0);
        // A buffer that was never committed stays notEnqueued, and waiting on it does not block.
        dropped->waitUntilCompleted(); // never committed: returns at once
        EXPECT_EQ(dropped->status(), CommandBufferStatus::notEnqueued);
    }
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline("appendIndex"));
    encoder.setBuffer(log, 0, 0);
    encoder.dispatchThreads(Size3{1, 1, 1}, Size3{16, 16, 1});
    commands->commit();
    // Only the dispatch recorded before the first commit runs, so the log holds exactly one entry.
    encoder.dispatchThreads(Size3{1, 1, 1}, Size3{16, 16, 1}); // after commit: ignored
    commands->commit();
    commands->waitUntilCompleted();
    EXPECT_EQ(contents<std::uint32_t>(log)[0], 1u);
    EXPECT_EQ(commands->status(), CommandBufferStatus::completed);
}

} // namespace
} // namespace tavrilo::gpu::cpu

// Dispatches: every grid position runs exactly once, tiles, bindings as recorded, dispatch order,
// threadgroup memory, and the thread pool underneath.
#include "gpu_test_support.h"
#include "tests/support/processor_affinity.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace tavrilo::gpu::cpu {
namespace {

using qls::float4;
using testing::GpuFixture;

struct GridSize {
    std::uint32_t width, height, depth;
};

// Adds 1 to the counter of its position; a position outside the declared grid counts in the
// overflow counter after the grid's.
void countThreads(const Arguments& a, ThreadPosition p) {
    // GridSize comes in as inline bytes at index 1, so its three uint32 fields must stay in the
    // order the test writes them with setBytes.
    const GridSize& g = a.constant<GridSize>(1);
    const bool inside = p.x < g.width && p.y < g.height && p.z < g.depth;
    // Positions inside the grid count at their row-major index. For a 17 x 3 x 1 grid, position
    // (2, 1, 0) adds to slot 1 * 17 + 2 = 19. Any position outside counts in slot 17 * 3 * 1 = 51,
    // the one slot past the grid.
    a.atomicAdd(0,
                inside ? (std::size_t(p.z) * g.height + p.y) * g.width + p.x
                       : std::size_t(g.width) * g.height * g.depth,
                1);
}

// Records the tiles: counter 0 the threads, 1 the tiles, 2 the tiles that break the 16 x 16 rule.
void tileShape(const Arguments& a, const Tile& t) {
    // Counter 0 sums each tile's volume, so it equals the grid's thread count only if the tiles
    // cover the grid with no gap and no overlap.
    a.atomicAdd(0, 0, t.size.width * t.size.height * t.size.depth);
    a.atomicAdd(0, 1, 1);
    // A tile is wrong if it is empty in width, wider or taller than 16, starts off a multiple of
    // 16, has an x origin that differs from its threadgroup column times 16, or reaches past the
    // grid. For a 17-wide grid, the second tile must be origin 16, width 1.
    const bool wrong = t.size.width == 0 || t.size.width > 16 || t.size.height > 16 || t.origin.x % 16 != 0 ||
                       t.origin.y % 16 != 0 || t.origin.x != t.threadgroup.x * 16 ||
                       t.origin.x + t.size.width > t.grid.width || t.origin.y + t.size.height > t.grid.height;
    if (wrong) a.atomicAdd(0, 2, 1);
}

// This is the first pass of RunInTheOrderRecorded: element i becomes i.
void setIndex(const Arguments& a, ThreadPosition p) { a.elements<float>(0)[p.x] = float(p.x); }

// Over a 2D grid of 40 columns.
void doublePlusOne(const Arguments& a, ThreadPosition p) {
    float* v = a.elements<float>(0);
    // The index is row-major over 40 columns. A 40 x (n / 40) grid covers exactly n elements only
    // when n is a multiple of 40, as 1000 = 40 * 25 is.
    const std::size_t i = std::size_t(p.y) * 40 + p.x;
    v[i] = 2.0f * v[i] + 1.0f;
}

void addNext(const Arguments& a, ThreadPosition p) {
    const float* v = a.elements<float>(0);
    const std::size_t n = a.count<float>(0);
    // The read wraps at the buffer's float count. With n = 1000, element 999 adds element 0.
    a.elements<float>(1)[p.x] = v[p.x] + v[(p.x + 1) % n];
}

// Slot is bound as inline bytes at index 1, one per dispatch. It tells writeSlot which element to
// write and with what.
struct Slot {
    float value;
    std::uint32_t index;
};

void writeSlot(const Arguments& a, ThreadPosition) {
    // The kernel reads the bytes bound for its own dispatch. The test sets different bytes before
    // each dispatch.
    const Slot& s = a.constant<Slot>(1);
    a.elements<float>(0)[s.index] = s.value;
}

// Writes (x, y) into texture 0, when inside it.
void gradient(const Arguments& a, ThreadPosition p) {
    Texture& out = a.texture(0);
    // This guard is needed because WritesTexturesOverGridsLargerThanThem dispatches 32 x 16
    // threads over a 19 x 7 texture.
    if (int(p.x) >= out.width() || int(p.y) >= out.height()) return;
    out.write(float4(float(p.x), float(p.y), 0.0f, 1.0f), int(p.x), int(p.y));
}

// The mean of the 2 x 2 luma texels under a chroma texel, every read clamped into the luma plane.
void lumaUnderChroma(const Arguments& a, ThreadPosition p) {
    const Texture& luma = a.texture(0);
    Texture& out = a.texture(1);
    // Chroma texel (2, 1) reads luma columns 4 and 5 and rows 2 and 3. On a 5 x 3 plane, column 5
    // and row 3 are past the edge, and the test expects those reads to return the edge texels.
    const int x = int(p.x) * 2;
    const int y = int(p.y) * 2;
    const float sum =
        luma.read(x, y).x + luma.read(x + 1, y).x + luma.read(x, y + 1).x + luma.read(x + 1, y + 1).x;
    out.write(float4(sum * 0.25f, 0.0f, 0.0f, 1.0f), int(p.x), int(p.y));
}

// Reads and samples unbound texture 9 and writes what it got.
void readUnbound(const Arguments& a, ThreadPosition) {
    const Sampler s;
    const float4 r = a.texture(9).read(3, 3);
    // Both texture 9 and texture 40 are unbound, and 40 is past the 0..31 range that setTexture
    // accepts. Constant 7 is unbound too. UnboundIndicesReadZero expects every one of these reads
    // to give zero, so the sum written is 0.
    const float4 t = a.texture(40).sample(s, qls::float2(0.5f, 0.5f));
    a.elements<float>(0)[0] = r.x + r.w + t.x + t.w + a.constant<float>(7);
}

// A histogram of the R8 codes of texture 0 into 16 bins: threadgroup counters first, then one
// device atomic per non-zero counter, as the noise statistics do it.
constexpr std::size_t kBins = 16;
void histogram(const Arguments& a, const Tile& t) {
    // The threadgroup memory is the kBins * 4 bytes declared in the kernel table, seen here as 16
    // uint32 counters. They are zeroed at the start of each tile, so the kernel relies on nothing
    // left in that memory before the tile.
    auto* counters = reinterpret_cast<std::uint32_t*>(t.threadgroupMemory);
    std::fill(counters, counters + kBins, 0u);
    const Texture& source = a.texture(0);
    for (std::uint32_t y = t.origin.y; y < t.origin.y + t.size.height; ++y)
        for (std::uint32_t x = t.origin.x; x < t.origin.x + t.size.width; ++x)
            ++counters[std::uint32_t(source.read(int(x), int(y)).x * 255.0f + 0.5f) % kBins];
    // Each tile makes at most 16 device atomics, one per non-empty bin, instead of one per texel.
    for (std::size_t i = 0; i < kBins; ++i)
        if (counters[i] != 0) a.atomicAdd(0, i, counters[i]);
}

// perThread adapts a per-position function. tileShape and histogram take the whole Tile directly.
// The third field on histogram gives it 64 bytes of threadgroup memory.
const KernelDescriptor kKernels[] = {
    {"countThreads", &perThread<&countThreads>}, {"tileShape", &tileShape},
    {"setIndex", &perThread<&setIndex>},         {"doublePlusOne", &perThread<&doublePlusOne>},
    {"addNext", &perThread<&addNext>},           {"writeSlot", &perThread<&writeSlot>},
    {"gradient", &perThread<&gradient>},         {"lumaUnderChroma", &perThread<&lumaUnderChroma>},
    {"readUnbound", &perThread<&readUnbound>},   {"histogram", &histogram, kBins * 4},
};

class Dispatch : public GpuFixture {
protected:
    // The fixture builds a device with the default 4 threads and a library of this file's kernels.
    void SetUp() override { makeDevice(kKernels); }
};

// gtest prints the parameter as width x height x depth, for example 17x3x1.
void PrintTo(const GridSize& g, std::ostream* os) { *os << g.width << "x" << g.height << "x" << g.depth; }

class DispatchGrid : public Dispatch, public ::testing::WithParamInterface<GridSize> {};

TEST_P(DispatchGrid, RunsEveryPositionOnceAndNoOther) {
    const GridSize g = GetParam();
    const std::size_t threads = std::size_t(g.width) * g.height * g.depth;
    // This allocates one uint32 per grid position plus the overflow slot that countThreads fills
    // for positions outside the grid.
    auto counts = device->newBuffer((threads + 1) * 4);
    auto tiles = device->newBuffer(3 * 4);
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline("countThreads"));
    encoder.setBuffer(counts, 0, 0);
    encoder.setBytes(&g, sizeof g, 1);
    // Both dispatches use 16 x 16 threadgroups, so tileShape checks the same tiling that
    // countThreads ran on.
    encoder.dispatchThreads(Size3{g.width, g.height, g.depth}, Size3{16, 16, 1});
    encoder.setComputePipelineState(pipeline("tileShape"));
    encoder.setBuffer(tiles, 0, 0);
    encoder.dispatchThreads(Size3{g.width, g.height, g.depth}, Size3{16, 16, 1});
    encoder.endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    ASSERT_EQ(commands->status(), CommandBufferStatus::completed) << commands->error();

    auto c = contents<std::uint32_t>(counts);
    EXPECT_EQ(std::count(c.begin(), c.begin() + std::ptrdiff_t(threads), 1u), std::ptrdiff_t(threads));
    EXPECT_EQ(c[threads], 0u) << "a thread outside the grid ran";
    auto t = contents<std::uint32_t>(tiles);
    EXPECT_EQ(t[0], threads);
    // The expected tile count is ceil(width / 16) * ceil(height / 16) * depth. For 257 x 129 x 1
    // that is 17 * 9 = 153. An empty grid must produce no tiles.
    EXPECT_EQ(t[1], threads == 0 ? 0u : ((g.width + 15) / 16) * ((g.height + 15) / 16) * g.depth);
    EXPECT_EQ(t[2], 0u) << "a tile outside its 16 x 16 cell";
}

// The sizes cover exact multiples of 16, one past them, single rows and columns, a 3D grid and a
// grid with zero width.
INSTANTIATE_TEST_SUITE_P(Sizes, DispatchGrid,
                         ::testing::Values(GridSize{1, 1, 1}, GridSize{16, 16, 1}, GridSize{17, 3, 1},
                                           GridSize{31, 33, 1}, GridSize{100, 1, 1}, GridSize{1, 100, 1},
                                           GridSize{257, 129, 1}, GridSize{5, 4, 3}, GridSize{0, 5, 1}));

// Each pass reads what the pass before it wrote, so a wrong order or an overlap between dispatches
// changes the sums.
TEST_F(Dispatch, RunInTheOrderRecorded) {
    const std::uint32_t n = 1000;
    auto values = device->newBuffer(n * 4);
    auto sums = device->newBuffer(n * 4);
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setBuffer(values, 0, 0);
    encoder.setBuffer(sums, 0, 1);
    encoder.setComputePipelineState(pipeline("setIndex"));
    encoder.dispatchThreads(Size3{n, 1, 1}, Size3{16, 16, 1});
    encoder.setComputePipelineState(pipeline("doublePlusOne"));
    // A 40 x 25 grid covers all 1000 values. doublePlusOne turns i into 2i + 1.
    encoder.dispatchThreads(Size3{40, n / 40, 1}, Size3{16, 16, 1});
    encoder.setComputePipelineState(pipeline("addNext"));
    encoder.dispatchThreads(Size3{n, 1, 1}, Size3{16, 16, 1});
    encoder.endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    auto s = contents<float>(sums);
    for (std::uint32_t i = 0; i < n; ++i)
        ASSERT_EQ(s[i], float((2 * i + 1) + (2 * ((i + 1) % n) + 1))) << i;
}

// Each dispatch sees the bytes bound when it was recorded, not the last ones.
TEST_F(Dispatch, SeesTheBindingsOfItsOwnRecording) {
    auto out = device->newBuffer(3 * 4);
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline("writeSlot"));
    encoder.setBuffer(out, 0, 0);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The slot is a loop local that is rewritten each iteration. The results expect every
        // dispatch to keep the bytes it had when it was recorded.
        const Slot slot{float(i + 1) * 1.5f, i};
        encoder.setBytes(&slot, sizeof slot, 1);
        encoder.dispatchThreads(Size3{1, 1, 1}, Size3{16, 16, 1});
    }
    commands->commit();
    commands->waitUntilCompleted();
    auto o = contents<float>(out);
    EXPECT_EQ(o[0], 1.5f);
    EXPECT_EQ(o[1], 3.0f);
    EXPECT_EQ(o[2], 4.5f);
}

TEST_F(Dispatch, WritesTexturesOverGridsLargerThanThem) {
    // The grid of 32 x 16 threads spans two threadgroups across a 19 x 7 texture. Every texel must
    // still get exactly its own (x, y).
    auto texture = device->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::rg32Float, 19, 7));
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline("gradient"));
    encoder.setTexture(texture, 0);
    encoder.dispatchThreads(Size3{32, 16, 1}, Size3{16, 16, 1});
    commands->commit();
    commands->waitUntilCompleted();
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 19; ++x) {
            const float4 v = texture->read(x, y);
            ASSERT_EQ(v.x, float(x));
            ASSERT_EQ(v.y, float(y));
        }
}

// A 5 x 3 luma plane has a 3 x 2 chroma plane, one texel larger than half of it; the last column
// and row of 2 x 2 blocks reach past the luma plane and read its edge.
TEST_F(Dispatch, OddSizedPlanesReadTheirEdges) {
    const std::uint8_t luma[3][5] = {{10, 20, 30, 40, 50}, {60, 70, 80, 90, 100}, {110, 120, 130, 140, 150}};
    auto lumaTexture = device->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::r8Unorm, 5, 3));
    // The last argument is 5 bytes per row, matching the 5 x 3 array of codes.
    ASSERT_TRUE(lumaTexture->replaceRegion(Region{0, 0, 0, 5, 3, 1}, 0, luma, 5));
    auto out = device->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::r32Float, 3, 2));
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline("lumaUnderChroma"));
    encoder.setTexture(lumaTexture, 0);
    encoder.setTexture(out, 1);
    encoder.dispatchThreads(Size3{3, 2, 1}, Size3{16, 16, 1});
    commands->commit();
    commands->waitUntilCompleted();
    // The last column reads x = 5, which repeats x = 4 (50 and 100). The second row reads y = 3,
    // which repeats y = 2.
    const double expected[2][3] = {
        {(10 + 20 + 60 + 70) / 4.0, (30 + 40 + 80 + 90) / 4.0, (50 + 50 + 100 + 100) / 4.0},
        {(110 + 120 + 110 + 120) / 4.0, (130 + 140 + 130 + 140) / 4.0, (150 + 150 + 150 + 150) / 4.0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(out->read(x, y).x, expected[y][x] / 255.0, 1e-6) << x << "," << y;
}

TEST_F(Dispatch, UnboundIndicesReadZero) {
    auto out = device->newBuffer(4);
    // The buffer is preset to 99 so that the 0 expected afterwards shows the kernel ran and wrote
    // its sum of zeros.
    contents<float>(out)[0] = 99.0f;
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline("readUnbound"));
    encoder.setBuffer(out, 0, 0);
    encoder.dispatchThreads(Size3{1, 1, 1}, Size3{16, 16, 1});
    commands->commit();
    commands->waitUntilCompleted();
    EXPECT_EQ(contents<float>(out)[0], 0.0f);
}

TEST_F(Dispatch, ThreadgroupCountersAddUpToTheWholeImage) {
    // 75 x 41 is not a multiple of 16, so the 5 x 3 tiles include partial ones on the right and
    // bottom edges.
    const int w = 75, h = 41;
    std::vector<std::uint8_t> pixels(std::size_t(w * h));
    std::vector<std::uint32_t> expected(kBins, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = std::uint8_t((i * 37 + i / 7) % 256);
        // Counting code % 16 here matches the kernel's rounding of the normalized read back to the
        // same code.
        ++expected[pixels[i] % kBins];
    }
    auto source = device->newCpuTexture(TextureDescriptor::texture2D(PixelFormat::r8Unorm, w, h));
    ASSERT_TRUE(source->replaceRegion(Region{0, 0, 0, w, h, 1}, 0, pixels.data(), std::size_t(w)));
    auto bins = device->newBuffer(kBins * 4);
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline("histogram"));
    encoder.setTexture(source, 0);
    encoder.setBuffer(bins, 0, 0);
    encoder.dispatchThreads(Size3{std::uint32_t(w), std::uint32_t(h), 1}, Size3{16, 16, 1});
    commands->commit();
    commands->waitUntilCompleted();
    auto b = contents<std::uint32_t>(bins);
    EXPECT_EQ(std::vector<std::uint32_t>(b.begin(), b.end()), expected);
}

TEST(KernelLibrary, RefusesBrokenTables) {
    auto device = tavrilo::gpu::cpu::Device::create({1, nullptr});
    struct Case {
        std::vector<KernelDescriptor> kernels;
        const char* description;
    };
    // Each broken table must be refused with this exact description. A name used twice, an empty
    // name (given by its table position) and a null function are each refused.
    const Case cases[] = {
        {{{"a", &perThread<&setIndex>}, {"a", &perThread<&addNext>}}, "kernel a is defined twice"},
        {{{"a", &perThread<&setIndex>}, {"", &perThread<&addNext>}}, "kernel 1 of the table has no name"},
        {{{"b", nullptr}}, "kernel b has no function"},
    };
    for (const Case& c : cases) {
        Error error;
        EXPECT_FALSE(device->newCpuLibrary(c.kernels, &error));
        EXPECT_EQ(error.description, c.description);
    }
    Error error;
    auto library = device->newCpuLibrary(kKernels, &error);
    ASSERT_TRUE(library);
    // An unknown name yields no function. A known one in a valid table does.
    EXPECT_FALSE(library->newFunction("missing"));
    EXPECT_TRUE(library->newFunction("histogram"));
}

TEST(KernelLibrary, PipelineFailsWhenThreadgroupMemoryExceedsTheDevice) {
    auto device = tavrilo::gpu::cpu::Device::create({1, nullptr});
    // The library accepts 40000 bytes of threadgroup memory. The pipeline is where it is checked
    // against the device's 32768.
    const KernelDescriptor kernels[] = {{"big", &histogram, 40000}};
    Error error;
    auto library = device->newCpuLibrary(kernels, &error);
    ASSERT_TRUE(library);
    EXPECT_FALSE(device->newComputePipelineState(*library->newFunction("big"), &error));
    EXPECT_EQ(error.description, "kernel big needs 40000 bytes of threadgroup memory; the device has 32768");
}

// The device runs on whatever ParallelRunner it is given, such as a shared worker pool.
class InlineRunner final : public ParallelRunner {
public:
    // InlineRunner counts one job per parallelFor and runs every index as its own one-item range
    // on the calling thread.
    unsigned concurrency() const override { return 1; }
    void parallelFor(std::size_t count, RangeFunction body, unsigned) override {
        ++jobs;
        for (std::size_t i = 0; i < count; ++i)
            body(i, i + 1);
    }
    int jobs = 0;
};

TEST(Runner, TheDeviceUsesTheRunnerItIsGiven) {
    auto runner = std::make_shared<InlineRunner>();
    // The thread count is 0 here and a runner is given, so the test checks that the dispatches go
    // through that runner.
    auto device = tavrilo::gpu::cpu::Device::create({0, runner});
    Error error;
    auto library = device->newCpuLibrary(kKernels, &error);
    auto pipeline = device->newComputePipelineState(*library->newFunction("countThreads"), &error);
    const GridSize g{40, 20, 1};
    // This allocates 800 counters for the 40 x 20 grid plus the overflow slot.
    auto counts = device->newBuffer((40 * 20 + 1) * 4);
    auto queue = device->newCommandQueue();
    auto commands = queue->commandBuffer();
    auto& encoder = commands->computeCommandEncoder();
    encoder.setComputePipelineState(pipeline);
    encoder.setBuffer(counts, 0, 0);
    encoder.setBytes(&g, sizeof g, 1);
    encoder.dispatchThreads(Size3{40, 20, 1}, Size3{16, 16, 1});
    encoder.dispatchThreads(Size3{40, 20, 1}, Size3{16, 16, 1});
    commands->commit();
    commands->waitUntilCompleted();
    // Two dispatches give two jobs, and every position is counted twice.
    EXPECT_EQ(runner->jobs, 2);
    const auto* c = static_cast<const std::uint32_t*>(counts->contents());
    EXPECT_EQ(std::count(c, c + 800, 2u), 800);
    EXPECT_EQ(c[800], 0u);
}

// Records the threads each job asks for and runs the job on the caller.
class RecordingRunner final : public ParallelRunner {
public:
    // RecordingRunner reports 16 threads. It runs each job as one range on the caller and records
    // only the thread count each job asked for.
    unsigned concurrency() const override { return 16; }
    void parallelFor(std::size_t count, RangeFunction body, unsigned threads) override {
        asked.push_back(threads);
        body(0, count);
    }
    std::vector<unsigned> asked;
};

// The kernel does nothing. Its cost comes only from the figure given to noteSecondsPerTile.
void idle(const Arguments&, const Tile&) {}

// How many threads each dispatch of a command buffer asks for, from its kernel's recent cost (set
// here): about one per 4 ms of work, two from half a millisecond; and when the buffer would then take
// longer than its bound (a frame's: half the interval of a 30 fps camera here), as many as the
// buffer's whole work needs to fit it, or all of them (0).
struct SizingCase {
    const char* name;
    std::vector<double> milliseconds; // each dispatch's work
    double boundMilliseconds;         // 0: none
    std::vector<unsigned> threads;
};

void PrintTo(const SizingCase& c, std::ostream* os) { *os << c.name; }

class DispatchThreads : public ::testing::TestWithParam<SizingCase> {};

TEST_P(DispatchThreads, FollowTheWorkAndTheBuffersWallTimeBound) {
    const SizingCase& c = GetParam();
    auto runner = std::make_shared<RecordingRunner>();
    auto device = tavrilo::gpu::cpu::Device::create({0, runner});
    const KernelDescriptor kernels[] = {{"idle", &idle}};
    Error error;
    auto library = device->newCpuLibrary(kernels, &error);
    ASSERT_TRUE(library) << error.description;
    constexpr std::uint32_t kSide = 256, kGroup = 8;
    // 256 / 8 = 32 tiles per side, so 1024 tiles. Dividing each case's milliseconds by this makes
    // a dispatch's noted cost add up to the case's figure.
    constexpr double kTiles = double(kSide / kGroup) * double(kSide / kGroup);
    auto queue = device->newCommandQueue();
    auto commands = queue->commandBuffer();
    // The bound is given in milliseconds but set in seconds, and 0 sets no bound.
    commands->wallTimeBound = c.boundMilliseconds / 1000.0;
    auto& encoder = commands->computeCommandEncoder();
    std::vector<std::shared_ptr<tavrilo::gpu::cpu::ComputePipelineState>> pipelines;
    for (double milliseconds : c.milliseconds) {
        // Each dispatch gets its own pipeline so that each one carries its own noted cost.
        pipelines.push_back(device->newComputePipelineState(*library->newFunction("idle"), &error));
        pipelines.back()->noteSecondsPerTile(milliseconds / 1000.0 / kTiles);
        encoder.setComputePipelineState(pipelines.back());
        encoder.dispatchThreads(Size3{kSide, kSide, 1}, Size3{kGroup, kGroup, 1});
    }
    encoder.endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    ASSERT_EQ(commands->status(), CommandBufferStatus::completed) << commands->error();
    EXPECT_EQ(runner->asked, c.threads);
}

// Half of a 30 fps interval is about 16.67 ms.
constexpr double kHalfOf30Fps = 1000.0 / 30.0 / 2.0;

INSTANTIATE_TEST_SUITE_P(
    Frames, DispatchThreads,
    ::testing::Values(
        SizingCase{
            "a light frame keeps the few threads its work is worth", {6, 6, 6}, kHalfOf30Fps, {2, 2, 2}},
        SizingCase{"without a bound a heavy frame keeps them too", {6, 6, 6, 6, 6, 6}, 0, {2, 2, 2, 2, 2, 2}},
        SizingCase{"a heavy frame takes what fits half the interval (36 ms of work: 3 threads)",
                   {6, 6, 6, 6, 6, 6},
                   kHalfOf30Fps,
                   {3, 3, 3, 3, 3, 3}},
        SizingCase{"a small pass of a heavy frame stays on one thread",
                   {20, 20, 20, 20, 20, 20, 0.3},
                   kHalfOf30Fps,
                   {8, 8, 8, 8, 8, 8, 1}},
        SizingCase{"a frame the cores cannot fit takes them all", {100, 100, 100}, kHalfOf30Fps, {0, 0, 0}},
        SizingCase{"a kernel not measured yet takes them all and counts for nothing",
                   {0, 6, 6},
                   kHalfOf30Fps,
                   {0, 2, 2}}),
    [](const ::testing::TestParamInfo<SizingCase>& info) { return "case" + std::to_string(info.index); });

// ---- the pool ----

struct PoolCase {
    unsigned threads;
    std::size_t count;
    unsigned wanted; // the threads a job asks for, 0 for all
};

void PrintTo(const PoolCase& c, std::ostream* os) {
    *os << c.threads << " threads, " << c.count << " items, " << c.wanted << " wanted";
}

class Pool : public ::testing::TestWithParam<PoolCase> {};

// Every index once, on no more threads than the job asks for.
TEST_P(Pool, CoversEveryIndexExactlyOnce) {
    const PoolCase c = GetParam();
    ThreadPool pool(c.threads);
    for (int round = 0; round < 50; ++round) {
        // The counters are fresh each round. Fifty rounds give races in the split of ranges a
        // chance to show up as a missed or repeated index.
        std::vector<std::atomic<int>> seen(c.count);
        std::mutex lock;
        std::set<std::thread::id> threads;
        auto body = [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                seen[i].fetch_add(1);
            std::lock_guard guard(lock);
            threads.insert(std::this_thread::get_id());
        };
        pool.parallelFor(c.count, body, c.wanted);
        for (std::size_t i = 0; i < seen.size(); ++i)
            ASSERT_EQ(seen[i].load(), 1) << "index " << i << " round " << round;
        // The caller's own thread may be among those counted. With wanted = 0 no limit is checked.
        if (c.wanted > 0) ASSERT_LE(threads.size(), c.wanted) << "round " << round;
    }
}

// The cases include zero items, fewer items than threads, and more threads wanted than the pool
// has (9 on 4).
INSTANTIATE_TEST_SUITE_P(Sizes, Pool,
                         ::testing::Values(PoolCase{1, 100, 0}, PoolCase{4, 0, 0}, PoolCase{4, 1, 0},
                                           PoolCase{4, 3, 0}, PoolCase{4, 1000, 0}, PoolCase{16, 8160, 0},
                                           PoolCase{8, 8160, 1}, PoolCase{8, 8160, 3}, PoolCase{4, 1000, 9}));

// Without a thread count the pool takes the processors the process may run on: held to one or two
// cores it runs as on such a machine.
TEST(PoolSize, DefaultIsTheProcessorsTheThreadMayRunOn) {
    const std::size_t all = tavrilo::test::allowedProcessors().size();
    for (std::size_t count : {std::size_t(1), std::size_t(2)}) {
        // This skips the counts that are larger than the set of processors the process may use.
        if (count > all) continue;
        unsigned concurrency = 0;
        {
            tavrilo::test::AffinityHold hold(count);
            ASSERT_TRUE(hold.held());
            // The pool is built while the affinity is held, and the hold ends when the scope
            // closes.
            concurrency = ThreadPool().concurrency();
        }
        EXPECT_EQ(concurrency, unsigned(count));
    }
    // Once the hold ends, a new pool sees every allowed processor again.
    EXPECT_EQ(ThreadPool().concurrency(), unsigned(all));
}

TEST(PoolCallers, TwoCallersAtOnceBothFinish) {
    ThreadPool pool(4);
    std::atomic<long> total{0};
    auto caller = [&] {
        for (int round = 0; round < 200; ++round) {
            auto body = [&](std::size_t begin, std::size_t end) { total.fetch_add(long(end - begin)); };
            // Two threads share one pool, and each asks for 0, 1 or 2 threads in turn. All 97
            // items of every call must be done, 38800 in total.
            pool.parallelFor(97, body, round % 3);
        }
    };
    std::thread a(caller), b(caller);
    a.join();
    b.join();
    EXPECT_EQ(total.load(), 2L * 200 * 97);
}

} // namespace
} // namespace tavrilo::gpu::cpu

/*
 * Tests the pixel buffer layer: allocating buffers for a four-character format, wrapping caller
 * memory, colour attachments, and the reusing pool. A parameterised test checks plane count, size,
 * element width, 64-byte alignment and non-overlap per format. Wrap cases check that every plane
 * is validated and that the release callback runs only for accepted memory, and exactly once. Pool
 * tests cover memory reuse, buffers that outlive their pool, a bad size and use from several
 * threads.
 */
#include "platform/video/pixel_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <thread>
#include <vector>

using namespace tavrilo::platform;

namespace {

// Expected layout per format: plane count, then width, height and bytes per element for the luma
// and chroma planes.
struct ShapeCase {
    const char* format;
    int width, height;
    int planes;
    int lumaWidth, lumaHeight, lumaElement;
    int chromaWidth, chromaHeight, chromaElement; // ignored for one-plane formats
};
// Lets googletest print a case as its format and size instead of raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.format << " " << c.width << "x" << c.height; }

class PlaneShapes : public ::testing::TestWithParam<ShapeCase> {};

// Packs four characters with the first in the top byte; the uint8_t casts stop characters above
// 127 from sign-extending. The text must have at least four characters.
FourCharCode code(const char* text) {
    return (FourCharCode(std::uint8_t(text[0])) << 24) | (FourCharCode(std::uint8_t(text[1])) << 16) |
           (FourCharCode(std::uint8_t(text[2])) << 8) | FourCharCode(std::uint8_t(text[3]));
}

} // namespace

TEST_P(PlaneShapes, MadeBufferHasThePlanesOfItsFormat) {
    const ShapeCase& c = GetParam();
    PixelBufferResult made = PixelBuffer::make(code(c.format), c.width, c.height);
    ASSERT_TRUE(made) << made.error;
    PixelBuffer& buffer = *made.buffer;
    ASSERT_EQ(buffer.planeCount(), c.planes);
    EXPECT_EQ(buffer.planeWidth(0), c.lumaWidth);
    EXPECT_EQ(buffer.planeHeight(0), c.lumaHeight);
    EXPECT_EQ(buffer.bytesPerElement(0), c.lumaElement);
    if (c.planes == 2) {
        // For example, 1921x1081 '420f' gives (1921+1)/2 = 961 by (1081+1)/2 = 541 chroma pairs.
        EXPECT_EQ(buffer.planeWidth(1), c.chromaWidth);
        EXPECT_EQ(buffer.planeHeight(1), c.chromaHeight);
        EXPECT_EQ(buffer.bytesPerElement(1), c.chromaElement);
    }
    for (int p = 0; p < buffer.planeCount(); ++p) {
        // Every plane start and every row stride must be a multiple of 64 bytes.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.planeData(p)) % 64, 0u) << "plane " << p;
        EXPECT_EQ(buffer.bytesPerRow(p) % 64, 0u) << "plane " << p;
        // The stride may add padding but must hold a full row of elements.
        EXPECT_GE(buffer.bytesPerRow(p), std::size_t(buffer.planeWidth(p) * buffer.bytesPerElement(p)));
    }
    if (c.planes == 2) {
        // The planes must not overlap: the last chroma row is written after the last luma row.
        std::memset(buffer.planeData(0), 0, buffer.bytesPerRow(0) * std::size_t(c.lumaHeight));
        std::memset(buffer.planeData(1), 0xFF, buffer.bytesPerRow(1) * std::size_t(c.chromaHeight));
        // Had the chroma plane overlapped the last luma row, the 0xFF fill would show up in this
        // byte.
        EXPECT_EQ(buffer.planeData(0)[buffer.bytesPerRow(0) * std::size_t(c.lumaHeight - 1)], 0);
    }
}

// Chroma of a 4:2:0 frame is (w+1)/2 x (h+1)/2 Cb Cr pairs; a pair takes 2 bytes at 8 bits and
// 4 bytes (two 16-bit words) at 10 bits.
INSTANTIATE_TEST_SUITE_P(Formats, PlaneShapes,
                         ::testing::Values(ShapeCase{"420v", 1920, 1080, 2, 1920, 1080, 1, 960, 540, 2},
                                           ShapeCase{"420f", 1921, 1081, 2, 1921, 1081, 1, 961, 541, 2},
                                           ShapeCase{"x420", 3, 3, 2, 3, 3, 2, 2, 2, 4},
                                           ShapeCase{"xf20", 1, 1, 2, 1, 1, 2, 1, 1, 4},
                                           ShapeCase{"BGRA", 5, 2, 1, 5, 2, 4, 0, 0, 0}));

TEST(PixelFormat, DescriptionsGiveBitDepthAndRange) {
    EXPECT_EQ(describePixelFormat(kPixelFormat420v)->bitsPerComponent, 8);
    EXPECT_EQ(describePixelFormat(kPixelFormat420v)->range, ColorRange::video);
    EXPECT_EQ(describePixelFormat(kPixelFormat420f)->range, ColorRange::full);
    EXPECT_EQ(describePixelFormat(kPixelFormatX420)->bitsPerComponent, 10);
    EXPECT_EQ(describePixelFormat(kPixelFormatXF20)->range, ColorRange::full);
    // An unknown code gives an empty description rather than a default one.
    EXPECT_FALSE(describePixelFormat(code("y420")));
    EXPECT_EQ(kPixelFormat420v, 0x34323076u);
    EXPECT_EQ(fourCharText(kPixelFormatXF20), "xf20");
    EXPECT_EQ(fourCharText(0x01414243u), "?ABC");
}

TEST(PixelBufferMake, RefusesUnknownFormatsAndSizesOutOfRange) {
    struct Bad {
        FourCharCode format;
        int width, height;
    };
    // Covers an unknown code, zero width, negative height, and a width one above kMaxDimension.
    for (Bad bad : {Bad{code("yuvs"), 16, 16}, Bad{kPixelFormat420v, 0, 16}, Bad{kPixelFormat420v, 16, -2},
                    Bad{kPixelFormatBGRA, PixelBuffer::kMaxDimension + 1, 1}}) {
        PixelBufferResult made = PixelBuffer::make(bad.format, bad.width, bad.height);
        EXPECT_FALSE(made);
        EXPECT_FALSE(made.error.empty());
    }
}

TEST(PixelBufferWrap, ChecksEveryPlaneAgainstTheFormat) {
    // 5x3 'x420': luma rows need 10 bytes, chroma 3x2 pairs of 4 bytes need 12-byte rows.
    alignas(64) static std::uint8_t memory[4096];
    // Stride 16 with 42 bytes: two full rows plus a last row of only its 5 x 2 = 10 used bytes, so
    // the final row need not span the full stride.
    const PlaneMemory luma{memory, 16, 16 * 2 + 10};
    // Chroma is (5+1)/2 = 3 pairs of 4 bytes, or 12 bytes per row, over (3+1)/2 = 2 rows,
    // totalling 24 bytes.
    const PlaneMemory chroma{memory + 1024, 12, 12 * 2};
    EXPECT_TRUE(PixelBuffer::wrap(kPixelFormatX420, 5, 3, std::vector{luma, chroma}, {}));

    struct Bad {
        const char* why;
        std::vector<PlaneMemory> planes;
    };
    const std::vector<Bad> bad = {
        {"one plane missing", {luma}},
        {"no memory", {PlaneMemory{nullptr, 16, 42}, chroma}},
        {"luma rows too short", {PlaneMemory{memory, 8, 4096}, chroma}},
        {"luma one byte short", {PlaneMemory{memory, 16, 16 * 2 + 9}, chroma}},
        {"chroma one byte short", {luma, PlaneMemory{memory + 1024, 12, 12 * 2 - 1}}},
        {"odd address for 16-bit samples", {luma, PlaneMemory{memory + 1025, 12, 1000}}},
        {"odd stride for 16-bit samples", {PlaneMemory{memory, 11, 4096}, chroma}},
    };
    // Each case changes one plane from the valid pair above, so exactly one rule makes the wrap
    // fail.
    for (const Bad& b : bad) {
        bool released = false;
        PixelBufferResult wrapped =
            PixelBuffer::wrap(kPixelFormatX420, 5, 3, b.planes, [&released] { released = true; });
        EXPECT_FALSE(wrapped) << b.why;
        EXPECT_FALSE(wrapped.error.empty()) << b.why;
        // A refused wrap must not call release, so the caller still owns the memory.
        EXPECT_FALSE(released) << b.why;
    }
}

TEST(PixelBufferWrap, ReleaseRunsOnceWhenTheLastReferenceGoes) {
    // 16 BGRA pixels at 4 bytes make a 64-byte row; two rows take 128 bytes.
    std::vector<std::uint8_t> memory(64 * 2);
    int releases = 0;
    PixelBufferResult wrapped =
        PixelBuffer::wrap(kPixelFormatBGRA, 16, 2, std::vector{PlaneMemory{memory.data(), 64, 128}},
                          [&releases] { ++releases; });
    ASSERT_TRUE(wrapped) << wrapped.error;
    std::shared_ptr<PixelBuffer> second = wrapped.buffer;
    wrapped.buffer.reset();
    // Copies of the shared pointer keep the memory alive; only dropping the last one releases it.
    EXPECT_EQ(releases, 0);
    second.reset();
    EXPECT_EQ(releases, 1);
}

TEST(PixelBufferAttachments, RangeFollowsTheFormatCode) {
    // Attachments start from the format: video range for 420v, full range for xf20, and an
    // unspecified matrix.
    auto video = PixelBuffer::make(kPixelFormat420v, 4, 4).buffer;
    auto full = PixelBuffer::make(kPixelFormatXF20, 4, 4).buffer;
    EXPECT_EQ(video->colorAttachments().range, ColorRange::video);
    EXPECT_EQ(full->colorAttachments().range, ColorRange::full);
    EXPECT_EQ(video->colorAttachments().matrix, kColorUnspecified);

    ColorAttachments bt2020{kMatrixBt2020, kTransferHlg, kColorPrimariesBt2020, ColorRange::full};
    // Attachments whose range disagrees with the format are refused, and the old values stay.
    EXPECT_FALSE(video->setColorAttachments(bt2020));
    EXPECT_EQ(video->colorAttachments().matrix, kColorUnspecified);
    EXPECT_TRUE(full->setColorAttachments(bt2020));
    EXPECT_EQ(full->colorAttachments(), bt2020);
}

TEST(PixelBufferPoolTest, ReusesReleasedMemoryWithFreshAttachments) {
    // 33 wide gives (33+1)/2 = 17 chroma pairs, as checked just below.
    PixelBufferPool pool(kPixelFormat420f, 33, 17);
    auto first = pool.makeBuffer();
    ASSERT_TRUE(first) << first.error;
    EXPECT_EQ(first.buffer->planeWidth(1), 17);
    const std::uint8_t* luma = first.buffer->planeData(0);
    first.buffer->setColorAttachments({kMatrixBt709, kTransferBt709, kColorPrimariesBt709, ColorRange::full});
    first.buffer.reset();
    auto second = pool.makeBuffer();
    ASSERT_TRUE(second);
    // After release the pool hands back the same memory, but with the attachments reset to
    // unspecified.
    EXPECT_EQ(second.buffer->planeData(0), luma);
    EXPECT_EQ(second.buffer->colorAttachments().matrix, kColorUnspecified);
}

TEST(PixelBufferPoolTest, BuffersOutliveTheirPool) {
    std::shared_ptr<PixelBuffer> kept;
    {
        PixelBufferPool pool(kPixelFormatX420, 64, 64, 1);
        kept = pool.makeBuffer().buffer;
        auto released = pool.makeBuffer().buffer; // goes back into the free list, freed with the pool
    }
    ASSERT_TRUE(kept);
    // Writing the whole chroma plane proves the kept buffer's memory is still valid after the pool
    // is destroyed.
    std::memset(kept->planeData(1), 0x7F, kept->bytesPerRow(1) * std::size_t(kept->planeHeight(1)));
    kept.reset(); // returns its memory to a pool that is gone: freed, caught by the sanitizer if not
}

TEST(PixelBufferPoolTest, RefusesABadSize) {
    // The bad size is not refused at construction; makeBuffer reports it.
    PixelBufferPool pool(kPixelFormat420v, 0, 10);
    auto made = pool.makeBuffer();
    EXPECT_FALSE(made);
    EXPECT_FALSE(made.error.empty());
}

TEST(PixelBufferPoolTest, ServesSeveralThreads) {
    // Four threads each take and drop 200 buffers, so the pool hands out and takes back memory
    // concurrently.
    PixelBufferPool pool(kPixelFormat420v, 64, 32, 2);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&pool, t] {
            for (int i = 0; i < 200; ++i) {
                auto made = pool.makeBuffer();
                ASSERT_TRUE(made);
                // The write touches each buffer so a sanitizer can flag memory shared between
                // threads.
                made.buffer->planeData(0)[0] = std::uint8_t(t);
            }
        });
    for (auto& thread : threads)
        thread.join();
}

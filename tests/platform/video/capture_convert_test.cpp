/*
 * Tests the converters that fill a 4:2:0 PixelBuffer from camera frames. Packed YUYV has its
 * chroma averaged over row pairs, NV12 has both planes copied across strides, and JPEG is decoded
 * from 4:2:0, 4:4:4 and greyscale files. Each converter is also checked for refusing short,
 * broken, mis-sized or overly progressive input. Every test makes a target with makeTarget, calls
 * one converter with a source pointer, stride and byte count, and reads samples back through
 * lumaAt, cbAt and crAt.
 */
#include "platform/video/capture_convert.h"

#include "tests/platform/video/capture_support.h"
#include "tests/support/encoded_pictures.h"
#include "tests/support/hostile_pictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrilo::platform {
namespace {

using test::cbAt;
using test::crAt;
using test::lumaAt;

// Uses EXPECT rather than ASSERT because the helper returns a value; a failed make is reported,
// and whatever buffer the result holds is returned.
std::shared_ptr<PixelBuffer> makeTarget(int width, int height, FourCharCode format = kPixelFormat420v) {
    PixelBufferResult made = PixelBuffer::make(format, width, height);
    EXPECT_TRUE(made) << made.error;
    return made.buffer;
}

// 4x3 YUYV with two bytes of row padding. Chroma of rows 0 and 1 is averaged (halves round up), the
// last odd row keeps its own.
TEST(YuyvConversion, SplitsLumaAndAveragesChromaOverRowPairs) {
    // Each row is four pixels as Y Cb Y Cr pairs (8 bytes), then 2 bytes of padding, giving a
    // stride of 10 and 30 bytes in all.
    const std::vector<std::uint8_t> source = {
        10, 100, 20, 200, 30, 110, 40, 210, 0, 0, //
        11, 103, 21, 204, 31, 112, 41, 211, 0, 0, //
        12, 50,  22, 60,  32, 70,  42, 80,  0, 0, //
    };
    auto target = makeTarget(4, 3);
    std::string error;
    // The stride of 10 is passed apart from the size, so the two padding bytes per row must be
    // skipped and not read as pixels.
    ASSERT_TRUE(convertYuyvTo420(source.data(), 10, source.size(), *target, error)) << error;
    const int luma[3][4] = {{10, 20, 30, 40}, {11, 21, 31, 41}, {12, 22, 32, 42}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(lumaAt(*target, x, y), luma[y][x]) << x << "," << y;
    // (100 + 103) / 2 = 101.5 -> 102; (200 + 204) / 2 = 202; (110 + 112) / 2 = 111; (210 + 211) / 2 = 210.5
    // -> 211
    EXPECT_EQ(cbAt(*target, 0, 0), 102);
    EXPECT_EQ(crAt(*target, 0, 0), 202);
    EXPECT_EQ(cbAt(*target, 1, 0), 111);
    EXPECT_EQ(crAt(*target, 1, 0), 211);
    // Chroma row 1 comes from source row 2 alone: Cb 50 and 70, Cr 60 and 80, unaveraged.
    EXPECT_EQ(cbAt(*target, 0, 1), 50);
    EXPECT_EQ(crAt(*target, 0, 1), 60);
    EXPECT_EQ(cbAt(*target, 1, 1), 70);
    EXPECT_EQ(crAt(*target, 1, 1), 80);
}

TEST(YuyvConversion, RefusesShortFramesAndOtherTargets) {
    // 23 bytes, while 4x3 YUYV at stride 8 needs 4 * 2 * 3 = 24.
    const std::vector<std::uint8_t> source(4 * 2 * 3 - 1, 0); // one byte short of 4x3
    auto target = makeTarget(4, 3);
    std::string error;
    EXPECT_FALSE(convertYuyvTo420(source.data(), 8, source.size(), *target, error));
    EXPECT_NE(error.find("too small"), std::string::npos) << error;
    // A stride of 6 holds only three 2-byte pixels, fewer than the width of 4, so the call fails
    // even though the size of 1000 is ample.
    EXPECT_FALSE(convertYuyvTo420(source.data(), 6, 1000, *target, error)); // rows narrower than 4 pixels
    auto bgra = makeTarget(4, 3, kPixelFormatBGRA);
    // The source itself is fine here; only the BGRA target format makes the call fail.
    EXPECT_FALSE(convertYuyvTo420(source.data(), 8, source.size(), *bgra, error));
}

// 3x3 NV12 with an 8-byte stride: three luma rows, then two rows of two Cb Cr pairs.
TEST(Nv12Copy, CopiesBothPlanesAcrossStrides) {
    // Three luma rows at stride 8, then ceil(3 / 2) = 2 chroma rows, each with ceil(3 / 2) = 2
    // interleaved Cb Cr pairs. The total is 4 * 8 + 4 = 36 bytes, so the size needed is four full
    // strides plus the last row's 4 samples, not five strides.
    const std::vector<std::uint8_t> source = {
        1,  2,  3,  0,  0, 0, 0, 0, //
        4,  5,  6,  0,  0, 0, 0, 0, //
        7,  8,  9,  0,  0, 0, 0, 0, //
        90, 91, 92, 93, 0, 0, 0, 0, //
        94, 95, 96, 97,             // the last row ends at its last sample
    };
    auto target = makeTarget(3, 3, kPixelFormat420f);
    std::string error;
    ASSERT_TRUE(copyNv12To420(source.data(), 8, source.size(), *target, error)) << error;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(lumaAt(*target, x, y), 1 + 3 * y + x);
    EXPECT_EQ(cbAt(*target, 0, 0), 90);
    // Cr of chroma pair 1 in row 0 is byte 3 of that row, 93.
    EXPECT_EQ(crAt(*target, 1, 0), 93);
    EXPECT_EQ(cbAt(*target, 1, 1), 96);
    EXPECT_EQ(crAt(*target, 1, 1), 97);
    // Dropping one byte cuts into the last chroma row, and the copy is refused.
    EXPECT_FALSE(copyNv12To420(source.data(), 8, source.size() - 1, *target, error));
}

// Encodes a picture given as Y'CbCr pixels, so the expected decoded values are the ones written.
std::vector<std::uint8_t> encodeJpeg(int width, int height, int components, int horizontalChroma,
                                     const std::vector<std::uint8_t>& pixels) {
    // Quality 100 keeps the loss small enough for the one-step tolerance the tests allow. A
    // horizontalChroma of 2 sets both luma factors to 2 (4:2:0), and 1 sets both to 1 (4:4:4).
    test::JpegSettings settings;
    settings.components = components;
    settings.colourSpace = components == 1 ? JCS_GRAYSCALE : JCS_YCbCr;
    settings.quality = 100;
    settings.lumaHorizontal = horizontalChroma;
    settings.lumaVertical = horizontalChroma == 2 ? 2 : 1;
    return test::encodeJpeg(width, height, pixels, settings);
}

struct Colour {
    int y, cb, cr;
};

// Two flat halves, 16 columns each, so every block and every chroma sample is flat.
std::vector<std::uint8_t> twoHalves(int width, int height, Colour left, Colour right) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour& c = x < width / 2 ? left : right;
            pixels.insert(pixels.end(), {std::uint8_t(c.y), std::uint8_t(c.cb), std::uint8_t(c.cr)});
        }
    return pixels;
}

TEST(JpegDecoding, FlatBlocksComeBackWithinOneStep) {
    const Colour left{200, 90, 160};
    const Colour right{50, 170, 100};
    for (int sampling : {2, 1}) { // 4:2:0 and 4:4:4 files
        SCOPED_TRACE(sampling);
        // The same pixels are encoded with both samplings, but the target is always 4:2:0, so the
        // 4:4:4 file's chroma must be reduced to half size by the decoder.
        const auto jpeg = encodeJpeg(32, 16, 3, sampling, twoHalves(32, 16, left, right));
        auto target = makeTarget(32, 16, kPixelFormat420f);
        std::string error;
        ASSERT_TRUE(decodeJpegTo420(jpeg.data(), jpeg.size(), *target, error)) << error;
        // Luma columns 3 and 28, and chroma columns 2 and 13, lie well inside their halves, away
        // from the seam at luma column 16 and chroma column 8, where the two colours may blend.
        for (int y = 0; y < 16; y += 5) {
            EXPECT_NEAR(lumaAt(*target, 3, y), left.y, 1);
            EXPECT_NEAR(lumaAt(*target, 28, y), right.y, 1);
        }
        for (int cy = 0; cy < 8; cy += 3) {
            EXPECT_NEAR(cbAt(*target, 2, cy), left.cb, 1);
            EXPECT_NEAR(crAt(*target, 2, cy), left.cr, 1);
            EXPECT_NEAR(cbAt(*target, 13, cy), right.cb, 1);
            EXPECT_NEAR(crAt(*target, 13, cy), right.cr, 1);
        }
    }
}

TEST(JpegDecoding, GreyPicturesGetNeutralChroma) {
    const std::vector<std::uint8_t> grey(16 * 8, 77);
    // One component, so encodeJpeg picks JCS_GRAYSCALE and the file carries no chroma at all.
    const auto jpeg = encodeJpeg(16, 8, 1, 1, grey);
    auto target = makeTarget(16, 8, kPixelFormat420f);
    std::string error;
    ASSERT_TRUE(decodeJpegTo420(jpeg.data(), jpeg.size(), *target, error)) << error;
    EXPECT_NEAR(lumaAt(*target, 5, 5), 77, 1);
    // Exact 128 rather than within one step: the file has no chroma to decode, so neutral values
    // must be written.
    EXPECT_EQ(cbAt(*target, 3, 2), 128);
    EXPECT_EQ(crAt(*target, 3, 2), 128);
}

TEST(JpegDecoding, BrokenFramesFailWithASentence) {
    const auto jpeg = encodeJpeg(32, 16, 3, 2, twoHalves(32, 16, {100, 128, 128}, {30, 100, 150}));
    auto target = makeTarget(32, 16, kPixelFormat420f);
    std::string error;

    // Half of the file's bytes; any non-empty error is accepted here.
    EXPECT_FALSE(decodeJpegTo420(jpeg.data(), jpeg.size() / 2, *target, error)) << "truncated";
    EXPECT_FALSE(error.empty());

    std::vector<std::uint8_t> garbage(200, 0x5a);
    EXPECT_FALSE(decodeJpegTo420(garbage.data(), garbage.size(), *target, error)) << "not a JPEG";
    EXPECT_NE(error.find("JPEG"), std::string::npos) << error;

    auto other = makeTarget(16, 16, kPixelFormat420f);
    EXPECT_FALSE(decodeJpegTo420(jpeg.data(), jpeg.size(), *other, error)) << "another size";
    // The error names the frame's own size, 32x16, when it differs from the 16x16 target.
    EXPECT_NE(error.find("32x16"), std::string::npos) << error;

    // A null pointer with a size of zero must fail, not crash.
    EXPECT_FALSE(decodeJpegTo420(nullptr, 0, *target, error));
}

TEST(JpegDecoding, AFrameOfTooManyProgressiveScansIsRefused) {
    // Every scan walks the whole frame; 256 scans are allowed at this size.
    auto target = makeTarget(640, 480, kPixelFormat420f);
    std::string error;
    // 300 scans exceed the 256 allowed at 640x480 and are refused with the exact message. 100
    // scans pass, and the error left over from the refusal is printed only if they fail.
    const auto many = tavrilo::test::manyScansJpeg(300, 640, 480);
    EXPECT_FALSE(decodeJpegTo420(many.data(), many.size(), *target, error));
    EXPECT_EQ(error, "capture: JPEG frame not decoded: too many scans");
    const auto few = tavrilo::test::manyScansJpeg(100, 640, 480);
    EXPECT_TRUE(decodeJpegTo420(few.data(), few.size(), *target, error)) << error;
}

} // namespace
} // namespace tavrilo::platform

// The monitor's conversion of decoded pictures to BGRA, against values worked out from the BT.709
// and BT.601 equations by hand.
#include "app/network/picture_image.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tavrilo::network;
using namespace tavrilo::platform;

namespace {

// A 16 × 8 picture of one colour.
std::shared_ptr<PixelBuffer> flat(FourCharCode format, int y, int cb, int cr, std::uint8_t matrix) {
    // Every luma sample gets Y and every chroma pair gets Cb and Cr, so any pixel the converter
    // yields must equal the colour worked out by hand.
    auto buffer = PixelBuffer::make(format, 16, 8).buffer;
    // The ten-bit formats keep each sample in a 16-bit word, shifted up by 6: 940 is stored as
    // 60160.
    const bool wide = format == kPixelFormatX420 || format == kPixelFormatXF20;
    for (int row = 0; row < buffer->planeHeight(0); ++row)
        for (int x = 0; x < buffer->width(); ++x) {
            // Rows are stepped by bytesPerRow rather than by the sample width, so bytes past a
            // row's samples are never written.
            std::uint8_t* p = buffer->planeData(0) + buffer->bytesPerRow(0) * std::size_t(row);
            if (wide)
                reinterpret_cast<std::uint16_t*>(p)[x] = std::uint16_t(y << 6);
            else
                p[x] = std::uint8_t(y);
        }
    // The second plane interleaves Cb and Cr, so chroma pair x sits at elements 2x and 2x + 1.
    for (int row = 0; row < buffer->planeHeight(1); ++row)
        for (int x = 0; x < buffer->planeWidth(1); ++x) {
            std::uint8_t* p = buffer->planeData(1) + buffer->bytesPerRow(1) * std::size_t(row);
            if (wide) {
                reinterpret_cast<std::uint16_t*>(p)[2 * x] = std::uint16_t(cb << 6);
                reinterpret_cast<std::uint16_t*>(p)[2 * x + 1] = std::uint16_t(cr << 6);
            } else {
                p[2 * x] = std::uint8_t(cb);
                p[2 * x + 1] = std::uint8_t(cr);
            }
        }
    // Only 420f and xf20 are marked full range and the matrix comes from the case, so the expected
    // colours hold only if the converter follows these attachments.
    const bool full = format == kPixelFormat420f || format == kPixelFormatXF20;
    buffer->setColorAttachments({matrix, kColorUnspecified, kColorUnspecified, full ? ColorRange::full : ColorRange::video});
    return buffer;
}

} // namespace

// Video-range white traces as 1.1644 × (235 − 16) = 255.0 and black as 0, with neutral chroma 128
// adding nothing; the ten-bit white, 940 = 235 × 4, must give the same.
TEST(PictureConverter, ConvertsWithThePicturesMatrixAndRange) {
    struct Case {
        const char* name;
        FourCharCode format;
        int y, cb, cr;
        std::uint8_t matrix;
        int r, g, b; // from the equations, rounded
    };
    // BT.709 video range: R = 1.1644 (Y - 16) + 1.7927 (Cr - 128), G = 1.1644 (Y - 16) - 0.2132 (Cb - 128)
    // - 0.5329 (Cr - 128), B = 1.1644 (Y - 16) + 2.1124 (Cb - 128). BT.601: 1.5960, 0.3918, 0.8130, 2.0172.
    const Case cases[] = {
        {"video-range white", kPixelFormat420v, 235, 128, 128, kMatrixBt709, 255, 255, 255},
        {"video-range black", kPixelFormat420v, 16, 128, 128, kMatrixBt709, 0, 0, 0},
        {"full-range mid grey", kPixelFormat420f, 128, 128, 128, kMatrixBt709, 128, 128, 128},
        // Y 100, Cb 90, Cr 170: R = 97.8 + 75.3 = 173.1, G = 97.8 + 8.1 - 22.4 = 83.5, B = 97.8 - 80.3 = 17.5
        {"BT.709 orange", kPixelFormat420v, 100, 90, 170, kMatrixBt709, 173, 84, 18},
        // BT.601: R = 97.8 + 67.0 = 164.8, G = 97.8 + 14.9 - 34.1 = 78.6, B = 97.8 - 76.7 = 21.1
        {"BT.601 orange", kPixelFormat420v, 100, 90, 170, kMatrixBt601, 165, 79, 21},
        {"10-bit video-range white", kPixelFormatX420, 940, 512, 512, kMatrixBt709, 255, 255, 255},
    };
    PictureConverter converter;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bgra;
        ASSERT_TRUE(converter.convert(*flat(c.format, c.y, c.cb, c.cr, c.matrix), bgra)) << c.name;
        ASSERT_EQ(bgra.size(), 16u * 8u * 4u);
        // Row 4, column 8 of the 16-wide picture at 4 bytes per pixel: (4 × 16 + 8) × 4 = 288.
        const std::size_t at = (4 * 16 + 8) * 4; // a pixel inside
        // BGRA puts blue at byte 0 and red at byte 2; the tolerance of 3 allows for the
        // converter's rounding.
        EXPECT_NEAR(bgra[at + 2], c.r, 3) << c.name;
        EXPECT_NEAR(bgra[at + 1], c.g, 3) << c.name;
        EXPECT_NEAR(bgra[at + 0], c.b, 3) << c.name;
    }
    std::vector<std::uint8_t> bgra;
    // A BGRA buffer is not one of the YCbCr formats the converter takes, so convert must refuse
    // it.
    EXPECT_FALSE(converter.convert(*PixelBuffer::make(kPixelFormatBGRA, 4, 4).buffer, bgra)) << "not a stream format";
}

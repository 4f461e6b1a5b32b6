/*
 * Tests how a camera format is chosen from a list, which heights and frame rates the lists offer,
 * the automatic rate and 24 fps support, and the decoding parameters read from a pixel buffer: the
 * range values for four buffer types, and the colour weights and transfer code taken from the
 * colour attachments. Each parameterised table names its cases through PrintTo, so a failing row
 * shows its name.
 */
#include "backends/gpu/camera_formats.h"
#include "backends/gpu/camera_frame.h"

#include <gtest/gtest.h>

#include <ostream>

using qlet::pipeline::CameraFormat;
using namespace tavrilo::platform;

namespace {

// Each pair is a frame-rate range, lowest first; is420 marks the format the picker prefers, as the
// table's second case shows.
CameraFormat format(int width, int height, std::vector<std::pair<double, double>> rates, bool is420) {
    return CameraFormat{width, height, std::move(rates), is420};
}

// A height or rate of 0 leaves that filter off; expected is an index into formats.
struct PickCase {
    const char* name;
    std::vector<CameraFormat> formats;
    int height;
    int rate;
    int expected; // -1: nothing found
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class PickCameraFormat : public ::testing::TestWithParam<PickCase> {};

// The index is only checked when a format should be found, since a failed choice carries no
// meaningful index.
TEST_P(PickCameraFormat, ChoosesTheExpectedFormat) {
    const PickCase& c = GetParam();
    const auto choice = qlet::pipeline::pickCameraFormat(c.formats, c.height, c.rate);
    EXPECT_EQ(choice.found, c.expected >= 0);
    if (c.expected >= 0) {
        EXPECT_EQ(choice.index, c.expected);
    }
}

// Traced cases: with only 4:3 formats nothing is found even at the matching height 1080; with no
// filters the 420 format up to 30 fps wins over a non-420 one up to 60, but asking for 60 leaves
// only index 0; between two non-420 formats the one reaching 30 beats the one at 5; on equal
// scores the first index is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, PickCameraFormat,
    ::testing::Values(PickCase{"only 4:3 formats: nothing",
                               {format(640, 480, {{1, 30}}, true), format(1440, 1080, {{1, 30}}, true)},
                               1080,
                               0,
                               -1},
                      PickCase{"420v up to 30 beats another subtype up to 60 without a rate",
                               {format(1920, 1080, {{1, 60}}, false), format(1920, 1080, {{1, 30}}, true)},
                               0,
                               0,
                               1},
                      PickCase{"rate 60: only formats offering 60",
                               {format(1920, 1080, {{1, 60}}, false), format(1920, 1080, {{1, 30}}, true)},
                               0,
                               60,
                               0},
                      PickCase{"greatest height wins without a height",
                               {format(1280, 720, {{1, 30}}, true), format(3840, 2160, {{1, 30}}, false)},
                               0,
                               0,
                               1},
                      PickCase{"a webcam: 4:2:2 at 5 fps loses to compressed 30 fps",
                               {format(1920, 1080, {{5, 5}}, false), format(1920, 1080, {{30, 30}}, false)},
                               1080,
                               0,
                               1},
                      PickCase{"equal scores: the earlier format stays",
                               {format(1280, 720, {{1, 30}}, true), format(1280, 720, {{1, 30}}, true)},
                               720,
                               0,
                               0},
                      PickCase{"the height filter",
                               {format(1280, 720, {{1, 30}}, true), format(1920, 1080, {{1, 30}}, true)},
                               720,
                               0,
                               0},
                      PickCase{"a rate nobody offers", {format(1280, 720, {{1, 30}}, true)}, 0, 50, -1}));

// The 1440 × 1080 format is 4:3 and is skipped, which is why 60 does not appear for height 1080
// even though it offers 1 to 60.
TEST(CameraLists, HeightsAndRatesInTableOrderFromUsableFormatsOnly) {
    const std::vector<CameraFormat> formats{
        format(1920, 1080, {{1, 30}}, true), format(1280, 720, {{23.98, 23.98}, {50, 60}}, false),
        format(1440, 1080, {{1, 60}}, true), format(3840, 2160, {{24, 24}}, false)};
    EXPECT_EQ(qlet::pipeline::cameraHeights(formats), (std::vector<int>{720, 1080, 2160}));
    EXPECT_EQ(qlet::pipeline::cameraRates(formats, 0), (std::vector<int>{24, 25, 30, 50, 60}));
    // Only the 1280 × 720 format has height 720: its 23.98 range lists as 24 and its 50 to 60
    // range gives 50 and 60.
    EXPECT_EQ(qlet::pipeline::cameraRates(formats, 720), (std::vector<int>{24, 50, 60}));
    EXPECT_EQ(qlet::pipeline::cameraRates(formats, 1080), (std::vector<int>{24, 25, 30}));
    // A list holding only a 4:3 format offers no height at all.
    EXPECT_TRUE(qlet::pipeline::cameraHeights({format(640, 480, {{1, 30}}, true)}).empty());
}

// Traced: a format reaching both 30 and 60 gets 30, a fixed 60 gets 60, a top of 14.5 rounds to
// 15, and no ranges give 0.
TEST(CameraRates, AutomaticRateAnd24) {
    EXPECT_EQ(qlet::pipeline::automaticFrameRate(format(0, 0, {{1, 30}, {1, 60}}, true)), 30);
    EXPECT_EQ(qlet::pipeline::automaticFrameRate(format(0, 0, {{60, 60}}, true)), 60);
    EXPECT_EQ(qlet::pipeline::automaticFrameRate(format(0, 0, {{5, 14.5}}, true)), 15); // halves away from 0
    EXPECT_EQ(qlet::pipeline::automaticFrameRate(format(0, 0, {}, true)), 0);
    EXPECT_TRUE(qlet::pipeline::supports24(format(0, 0, {{23.999, 23.999}}, true)));
    // Within the 0.001 tolerance only: a 23.98 fps range cannot run at 24.
    EXPECT_FALSE(qlet::pipeline::supports24(format(0, 0, {{23.98, 23.98}}, true)));
    // A range starting above 24 cannot run at 24, even though it is within a hundredth of it.
    EXPECT_FALSE(qlet::pipeline::supports24(format(0, 0, {{24.01, 30}}, true)));
    // A range that merely contains 24 is enough.
    EXPECT_TRUE(qlet::pipeline::supports24(format(0, 0, {{1, 30}}, true)));
}

// Range parameters (yOffset, yScale, cOffset, cScale) of the four buffer types. Ten-bit values are
// the 10-bit code ratios times 65472 / 65535, because a code c is stored as c * 64 and read as
// c * 64 / 65535.
struct RangeCase {
    // The buffer type whose range is read back.
    FourCharCode format;
    // Expected values for the four components of ycbcrRange, in the order x, y, z, w.
    double yOffset, yScale, cOffset, cScale;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << fourCharText(c.format); }

class FrameRange : public ::testing::TestWithParam<RangeCase> {};

// A 16 × 8 buffer is enough, since only the range derived from its type is checked, not its
// pixels.
TEST_P(FrameRange, RangeValuesMatchTheStoredCodes) {
    const RangeCase& c = GetParam();
    auto made = PixelBuffer::make(c.format, 16, 8);
    ASSERT_TRUE(made) << made.error;
    // False here leaves the buffer's own colour description in charge; FrameMatrix shows the
    // forced case.
    const qls::float4 r = qlet::gpu::frameDecoding(*made.buffer, false).params.ycbcrRange;
    EXPECT_NEAR(r.x, c.yOffset, 1e-6);
    EXPECT_NEAR(r.y, c.yScale, 1e-6);
    EXPECT_NEAR(r.z, c.cOffset, 1e-6);
    EXPECT_NEAR(r.w, c.cScale, 1e-6);
}

// 65472 is 1023 × 64, the largest 10-bit code as stored, so a 10-bit ratio r reads back as r ×
// 65472 / 65535.
constexpr double k10 = 65472.0 / 65535.0;
// The 8-bit rows use the video-range codes 16 (black), 219 (span of luma) and 224 (span of chroma)
// against full range 0 and 1; the 10-bit rows use 64, 876, 512 and 896 out of 1023, scaled by k10.
INSTANTIATE_TEST_SUITE_P(Formats, FrameRange,
                         ::testing::Values(RangeCase{kPixelFormat420v, 16.0 / 255, 219.0 / 255, 128.0 / 255,
                                                     224.0 / 255},
                                           RangeCase{kPixelFormat420f, 0.0, 1.0, 128.0 / 255, 1.0},
                                           RangeCase{kPixelFormatX420, 64.0 / 1023 * k10, 876.0 / 1023 * k10,
                                                     512.0 / 1023 * k10, 896.0 / 1023 * k10},
                                           RangeCase{kPixelFormatXF20, 0.0, k10, 512.0 / 1023 * k10, k10}));

// Checks the 10-bit scaling against stored codes directly, rather than through k10.
TEST(FrameRange, TenBitBlackReadsAsTheOffset) {
    // Video-range black, code 64, is stored as 64 * 64 and read as 4096 / 65535.
    auto made = PixelBuffer::make(kPixelFormatX420, 16, 8);
    ASSERT_TRUE(made);
    const qls::float4 r = qlet::gpu::frameDecoding(*made.buffer, false).params.ycbcrRange;
    EXPECT_NEAR(r.x, 4096.0 / 65535.0, 1e-6);
    // Offset plus scale is black plus span: (64 + 876) × 64 / 65535, the stored white.
    EXPECT_NEAR(r.x + r.y, 940.0 * 64 / 65535.0, 1e-6); // white, code 940
}

struct MatrixCase {
    // Attachment codes written to the buffer before decoding.
    std::uint8_t matrix, transfer;
    // Passed to frameDecoding as its second argument.
    bool forced;
    // Expected luma weights for red and blue.
    float kr, kb;
    // Expected transfer code in the decoded parameters.
    int transferCode;
};
void PrintTo(const MatrixCase& c, std::ostream* os) {
    *os << "matrix " << int(c.matrix) << " transfer " << int(c.transfer) << (c.forced ? " forced" : "");
}
class FrameMatrix : public ::testing::TestWithParam<MatrixCase> {};

// The buffer is always 420v; only the attachments and the forced flag change between cases.
TEST_P(FrameMatrix, WeightsAndTransferFromTheAttachments) {
    const MatrixCase& c = GetParam();
    auto made = PixelBuffer::make(kPixelFormat420v, 16, 8);
    ASSERT_TRUE(made);
    ColorAttachments colour;
    colour.matrix = c.matrix;
    colour.transfer = c.transfer;
    ASSERT_TRUE(made.buffer->setColorAttachments(colour));
    const auto d = qlet::gpu::frameDecoding(*made.buffer, c.forced);
    EXPECT_FLOAT_EQ(d.params.kr, c.kr);
    EXPECT_FLOAT_EQ(d.params.kb, c.kb);
    EXPECT_EQ(d.params.transfer, c.transferCode);
}

// Traced codes: BT.709 transfer gives 1 with BT.709 weights but 2 with BT.2020 weights, sRGB gives
// 0, HLG 3, PQ 4; unspecified attachments fall back to BT.709 weights with code 0, and forcing
// turns BT.2020 with PQ into BT.709 weights and code 1.
INSTANTIATE_TEST_SUITE_P(
    Attachments, FrameMatrix,
    ::testing::Values(MatrixCase{kMatrixBt709, kTransferBt709, false, 0.2126f, 0.0722f, 1},
                      MatrixCase{kMatrixBt601, kTransferSrgb, false, 0.299f, 0.114f, 0},
                      MatrixCase{kMatrixBt2020, kTransferHlg, false, 0.2627f, 0.0593f, 3},
                      MatrixCase{kMatrixBt2020, kTransferPq, false, 0.2627f, 0.0593f, 4},
                      MatrixCase{kMatrixBt2020, kTransferBt709, false, 0.2627f, 0.0593f, 2},
                      MatrixCase{kColorUnspecified, kColorUnspecified, false, 0.2126f, 0.0722f, 0},
                      MatrixCase{kMatrixBt2020, kTransferPq, true, 0.2126f, 0.0722f, 1}));

} // namespace

// Sampling camera frames for automatic correction, and the previews drawn from the samples.
#include "core/analysis/auto_preview.h"
#include "core/analysis/auto_sampling.h"
#include "core/colorscience/colorscience.h"
#include "core/pipeline/uniforms.h"
#include "qls_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace qlet::analysis {
namespace {

// An 8-bit (or 16-bit) bi-planar frame held in memory.
struct Planes {
    int width, height;
    // Selects 16-bit samples, two bytes per value in both planes.
    bool wide;
    std::vector<std::uint8_t> luma, chroma;
    // The chroma plane holds one interleaved Cb/Cr pair per 2 × 2 block, with odd sizes rounded
    // up. For example, 5 × 3 gives 3 pairs × 2 values × 2 rows = 12 bytes (doubled when wide).
    Planes(int w, int h, bool sixteen = false)
        : width(w), height(h), wide(sixteen), luma(std::size_t(w) * h * (sixteen ? 2 : 1)),
          chroma(std::size_t((w + 1) / 2) * 2 * ((h + 1) / 2) * (sixteen ? 2 : 1)) {}
    // Returns a view onto the vectors without copying them, so the `Planes` must outlive any use
    // of it. Row strides are packed, with no padding.
    skin::CameraPlanes view() const {
        skin::CameraPlanes p;
        p.luma = luma.data();
        p.lumaBytesPerRow = std::size_t(width) * (wide ? 2 : 1);
        p.chroma = chroma.data();
        p.chromaBytesPerRow = std::size_t((width + 1) / 2) * 2 * (wide ? 2 : 1);
        p.width = width;
        p.height = height;
        p.sixteenBit = wide;
        return p;
    }
};

// Full range, BT.709 weights, the sRGB curve: a neutral code Y' decodes to srgbDecode(Y').
qls::CameraFrameParams fullRangeSrgb(int bits) {
    // Value-initialised, so every parameter not set below is zero.
    qls::CameraFrameParams params{};
    params.ycbcrRange = colorscience::ycbcrRangeParameters(bits, colorscience::YCbCrRange::Full);
    params.kr = qls::kBt709Kr;
    params.kb = qls::kBt709Kb;
    params.transfer = qls::kTransferSrgb;
    return params;
}

// Stays within 0–250, so it fits a byte. It differs between neighbouring rows as well as columns,
// so a sample taken from the wrong pixel shows up.
int lumaCode(int x, int y) { return (x + 2 * y) % 251; }

struct GridCase {
    int width, height, step, offset, columns, rows;
};

class AutoSamplingGrid : public ::testing::TestWithParam<GridCase> {};

// Sample k of row r must come from pixel (offset + k·step, offset + r·step). For 1280 × 720 that
// is step 5 and offset 2, giving 1280 / 5 = 256 columns and 720 / 5 = 144 rows.
TEST_P(AutoSamplingGrid, SamplesEveryStepFromTheOffsetRowByRow) {
    const GridCase& c = GetParam();
    const AutoGrid grid = autoGrid(c.width, c.height);
    EXPECT_EQ(grid.step, c.step);
    EXPECT_EQ(grid.offset, c.offset);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.rows, c.rows);

    Planes planes(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            planes.luma[std::size_t(y) * c.width + x] = std::uint8_t(lumaCode(x, y));
    // 128 is the zero point of 8-bit full-range chroma, so every pixel decodes as a neutral grey
    // whose red and blue equal the decoded luma.
    std::fill(planes.chroma.begin(), planes.chroma.end(), std::uint8_t(128)); // neutral
    AutoFrame frame;
    // No mask is passed (`nullptr` and an empty one), so every sample's skin weight must be 0.
    sampleAutoFrame(planes.view(), fullRangeSrgb(8), pipeline::buildUniforms({}, {}), nullptr, {}, frame);
    ASSERT_EQ(frame.size(), std::size_t(c.columns) * std::size_t(c.rows));
    // Checks about 7 rows by 9 columns spread over the grid; `max(1, …)` keeps the stride positive
    // for grids as small as 1 × 1.
    for (int r = 0; r < c.rows; r += std::max(1, c.rows / 7))
        for (int k = 0; k < c.columns; k += std::max(1, c.columns / 9)) {
            const AutoSample& s = frame[std::size_t(r) * c.columns + k];
            const float expected =
                qls::srgbDecode(float(lumaCode(c.offset + k * c.step, c.offset + r * c.step)) / 255.0f);
            ASSERT_NEAR(s.rgb.x, expected, 2e-5f) << "row " << r << " column " << k;
            ASSERT_NEAR(s.rgb.z, expected, 2e-5f);
            EXPECT_EQ(s.skin, 0.0f); // no mask
        }
}

// In every row the offset is step / 2 rounded down, and the columns and rows are the size divided
// by the step, rounded down. For example, 1920 / 7 gives 274 and 1080 / 7 gives 154.
INSTANTIATE_TEST_SUITE_P(Sizes, AutoSamplingGrid,
                         ::testing::Values(GridCase{1280, 720, 5, 2, 256, 144},
                                           GridCase{640, 480, 2, 1, 320, 240},
                                           GridCase{1920, 1080, 7, 3, 274, 154},
                                           // Narrower than 512: every pixel.
                                           GridCase{400, 300, 1, 0, 400, 300}, GridCase{511, 3, 1, 0, 511, 3},
                                           GridCase{1, 1, 1, 0, 1, 1}));

// The 4 × 2 frame has two chroma pairs in a single row: pixels 0, 1, 4 and 5 fall in pair 0, and
// pixels 2, 3, 6 and 7 fall in pair 1. Taking the nearest pair rather than blending keeps pixel 1
// exactly grey.
TEST(AutoSampling, TenBitWordsAreDividedBy65535AndChromaIsTheNearestPair) {
    Planes planes(4, 2, true);
    // Writes a native-endian 16-bit word at element `index` of a byte plane.
    const auto put = [](std::vector<std::uint8_t>& plane, std::size_t index, std::uint16_t word) {
        std::memcpy(plane.data() + 2 * index, &word, 2);
    };
    for (std::size_t i = 0; i < 8; ++i)
        put(planes.luma, i, 0x8000);
    // Pair 0 neutral, pair 1 with Cr raised: pixels 2 and 3 (never 1) come out redder.
    put(planes.chroma, 0, 0x8000);
    put(planes.chroma, 1, 0x8000);
    put(planes.chroma, 2, 0x8000);
    put(planes.chroma, 3, 0xA000);
    qls::CameraFrameParams params = fullRangeSrgb(16);
    // Replaces the range parameters with ones built on the same 32768 / 65535 scale at which the
    // words are read.
    params.ycbcrRange = qls::float4(0.0f, 1.0f, 32768.0f / 65535.0f, 1.0f);
    AutoFrame frame;
    sampleAutoFrame(planes.view(), params, pipeline::buildUniforms({}, {}), nullptr, {}, frame);
    ASSERT_EQ(frame.size(), 8u);
    // Luma word 0x8000 is 32768; divided by 65535, it gives the grey every neutral pixel must
    // decode to.
    const float grey = qls::srgbDecode(32768.0f / 65535.0f);
    for (int i : {0, 1, 4, 5}) {
        EXPECT_NEAR(frame[std::size_t(i)].rgb.x, grey, 1e-6f) << i;
        EXPECT_NEAR(frame[std::size_t(i)].rgb.y, grey, 1e-6f) << i;
    }
    for (int i : {2, 3, 6, 7})
        EXPECT_GT(frame[std::size_t(i)].rgb.x, grey + 0.05f) << i;
}

// Each mask texel covers a 2 × 2 block of pixels. For example, pixel (5, 3) reads texel (2, 1), at
// index 1·4 + 2 = 6, whose value 255 gives the full likelihood.
TEST(AutoSampling, SkinIsTheColoursLikelihoodTimesTheNearestMaskTexel) {
    // A skin colour everywhere; the mask is 4 × 2 texels over an 8 × 4 frame.
    Planes planes(8, 4);
    const qls::float3 skinColour(0.45f, 0.25f, 0.16f);
    // The colour is sRGB-encoded and then taken to BT.709 Y'CbCr, so the 8-bit codes are luma ×
    // 255 and chroma × 255 + 128.
    const qls::float3 ycc = qls::rgbToYcbcr709(qls::srgbEncode(skinColour));
    std::fill(planes.luma.begin(), planes.luma.end(), std::uint8_t(std::lround(ycc.x * 255.0f)));
    for (std::size_t i = 0; i < planes.chroma.size(); i += 2) {
        planes.chroma[i] = std::uint8_t(std::lround(ycc.y * 255.0f + 128.0f));
        planes.chroma[i + 1] = std::uint8_t(std::lround(ycc.z * 255.0f + 128.0f));
    }
    AutoMask mask;
    mask.width = 4;
    mask.height = 2;
    // Texel 0 is 255, so `frame[0]` carries the colour's whole likelihood, which every other pixel
    // scales.
    mask.values = {255, 128, 0, 64, 32, 255, 255, 255};
    qls::PipelineUniforms withModel = pipeline::buildUniforms({}, {});
    // The skin likelihood needs a skin model in the uniforms; the default uniforms used for
    // `noModel` below have none.
    skin::applySkinModel(withModel, skin::genericSkinModel());

    AutoFrame frame;
    sampleAutoFrame(planes.view(), fullRangeSrgb(8), withModel, nullptr, mask, frame);
    ASSERT_EQ(frame.size(), 32u);
    const float full = frame[0].skin;
    ASSERT_GT(full, 0.2f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const float texel = float(mask.values[std::size_t(y / 2 * 4 + x / 2)]) / 255.0f;
            EXPECT_NEAR(frame[std::size_t(y * 8 + x)].skin, full * texel, 1e-5f) << x << ", " << y;
        }

    // Without a mask, or without a skin model, nothing is skin.
    AutoFrame noMask, noModel;
    sampleAutoFrame(planes.view(), fullRangeSrgb(8), withModel, nullptr, {}, noMask);
    sampleAutoFrame(planes.view(), fullRangeSrgb(8), pipeline::buildUniforms({}, {}), nullptr, mask, noModel);
    for (const AutoFrame* none : {&noMask, &noModel}) {
        ASSERT_EQ(none->size(), 32u);
        for (const AutoSample& s : *none)
            ASSERT_EQ(s.skin, 0.0f);
    }
}

TEST(AutoPreview, IdentityLookEncodesTheSamplesAndLeavesMissingPixelsBlack) {
    // With the identity flag the look changes nothing, so the bytes are just the sRGB encoding of
    // the samples.
    qls::PipelineUniforms identity{};
    identity.flags = qls::kPipelineIdentity;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three samples fill a 2 × 2 image in row order, so the fourth pixel has no sample. Per the
    // expected bytes, -0.1 and NaN clamp to 0, 1.5 clamps to 255, and the skin weight has no
    // effect.
    const AutoFrame samples = {{qls::float3(0.5f, 0.2f, -0.1f), 0.0f},
                               {qls::float3(1.5f, 0.0031308f, 0.18f), 1.0f},
                               {qls::float3(0.9f, nan, 0.0f), 0.0f}};
    // The result is packed RGB, 3 bytes per pixel in row order: 12 bytes here.
    const Image8 image = renderAutoFrame(samples, 2, 2, identity);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // sRGB of 0.5, 0.2, 0.0031308, 0.18, 0.9: 187.5, 123.6, 10.3, 117.6, 243.4 (auto_golden-style by hand).
    EXPECT_EQ(image.bytes, (std::vector<std::uint8_t>{188, 124, 0, 255, 10, 118, 243, 0, 0, 0, 0, 0}));
    // With no samples at all, every byte of a 3 × 1 image is 0.
    EXPECT_TRUE(renderAutoFrame({}, 3, 1, identity).bytes == std::vector<std::uint8_t>(9, 0));
}

TEST(AutoPreview, TheGradedLookReachesThePicture) {
    // The same grey one stop brighter through the scene's exposure; the grid is the image.
    const AutoFrame samples(6, AutoSample{qls::float3(0.1f, 0.1f, 0.1f), 0.0f});
    // Per the comment above, scene exposure 50 is one stop. Every byte of the graded grid must
    // then exceed the plain one by more than 20.
    qls::PipelineUniforms brighter = pipeline::buildUniforms({}, {50, 0, 0});
    const Image8 plain = renderAutoFrame(samples, 3, 2, pipeline::buildUniforms({}, {}));
    const Image8 bright = renderAutoFrame(samples, 3, 2, brighter);
    ASSERT_EQ(plain.bytes.size(), 18u);
    for (std::size_t i = 0; i < 18; ++i)
        EXPECT_GT(bright.bytes[i], plain.bytes[i] + 20) << i;
}

} // namespace
} // namespace qlet::analysis

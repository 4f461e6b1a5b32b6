/*
 * Exercises makeTextureOverlay and makeBuiltinTexture. The overlay cases check how a layer is
 * placed on a frame: amount in percent, per-axis scale for a tiled layer or for one that covers
 * the frame and crops, a size gain from the scale slider, the mip level to read, zero offset, and
 * the blend mode passed straight through. The built-in cases check each texture's size, frame
 * count, rate, tiling and default blend. They also check that texels are premultiplied and repeat
 * per seed, that grain is opaque mid grey, that dust and scratches are mostly transparent, and
 * that the leak loops without a seam.
 */
#include "core/pipeline/texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

using qlet::pipeline::BuiltinTexture;
using qlet::pipeline::makeBuiltinTexture;
using qlet::pipeline::makeTextureOverlay;

namespace {

struct OverlayCase {
    const char* name;
    double layerWidth, layerHeight, frameWidth, frameHeight;
    bool tiled;
    double amount, scale;
    float expectAmount, scaleX, scaleY, lod;
};
// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }

class TextureOverlay : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(TextureOverlay, PlacesTheLayerOnTheFrame) {
    const OverlayCase c = GetParam();
    const qls::TextureOverlay o = makeTextureOverlay(c.layerWidth, c.layerHeight, c.frameWidth, c.frameHeight,
                                                     c.tiled, 3, c.amount, c.scale);
    // Amount is the percentage over 100, held at 1: 24 gives 0.24, 50 gives 0.5, 150 gives 1; an
    // empty layer or frame gives 0 for everything.
    EXPECT_FLOAT_EQ(o.amount, c.expectAmount);
    EXPECT_EQ(o.mode, 3);
    // tiled_grain: sx = 1920 / 512 = 3.75 and sy = (1080 / 1920) × 1920 / 512 = 2.109375. Scale
    // 100 gives g = 2^2 = 4, dividing them to 0.9375 and 0.52734375. A 4:3 layer on a 16:9 frame
    // keeps sx at 1 and crops sy to (4/3) / (16/9) = 0.75.
    EXPECT_NEAR(o.scale.x, c.scaleX, 1e-6f);
    EXPECT_NEAR(o.scale.y, c.scaleY, 1e-6f);
    // uhd reads log2(1 × 3840 / 1920) = 1. Scale 0 gives g = 2^-2, so sx = 4 and lod = log2(4 ×
    // 1920 / 1920) = 2. Tiled grain gives log2(3.75 × 512 / 1920) = 0, and its largest scale gives
    // log2(0.25), held at 0.
    EXPECT_NEAR(o.lod, c.lod, 1e-6f);
    // The offset is expected to be zero in every case; only scale and lod depend on the sizes.
    EXPECT_EQ(o.offset.x, 0.0f);
    EXPECT_EQ(o.offset.y, 0.0f);
}

// By hand: g = 2^((scale - 50) / 25); tiled sx = 1920 / lw, sy = (fh / fw) * 1920 / lh; covering
// sx = min(A / B, 1), sy = min(B / A, 1); then divided by g; lod = max(log2(sx * lw / fw), 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, TextureOverlay,
    ::testing::Values(
        OverlayCase{"empty_layer_shows_nothing", 0, 1080, 1920, 1080, false, 80, 50, 0, 0, 0, 0},
        OverlayCase{"empty_frame_shows_nothing", 1920, 1080, 1920, 0, false, 80, 50, 0, 0, 0, 0},
        OverlayCase{"same_size_picture", 1920, 1080, 1920, 1080, false, 50, 50, 0.5f, 1, 1, 0},
        OverlayCase{"uhd_picture_reads_level_one", 3840, 2160, 1920, 1080, false, 100, 50, 1, 1, 1, 1},
        OverlayCase{"tiled_grain", 512, 512, 1920, 1080, true, 24, 50, 0.24f, 3.75f, 2.109375f, 0},
        OverlayCase{"tiled_grain_largest", 512, 512, 1920, 1080, true, 24, 100, 0.24f, 0.9375f, 0.52734375f,
                    0},
        OverlayCase{"four_by_three_layer_cropped", 1440, 1080, 1920, 1080, false, 100, 50, 1, 1, 0.75f, 0},
        OverlayCase{"tall_frame_crops_the_sides", 1920, 1080, 1080, 1920, false, 100, 50, 1, 0.31640625f, 1,
                    0},
        OverlayCase{"smallest_scale_four_times_smaller", 1920, 1080, 1920, 1080, false, 100, 0, 1, 4, 4, 2},
        OverlayCase{"amount_and_scale_clamped", 1920, 1080, 1920, 1080, false, 150, -20, 1, 4, 4, 2}));

// Expected shape of one built-in texture; blend is the qls blend constant that defaultBlendMode
// must return for it.
struct BuiltinCase {
    BuiltinTexture texture;
    int width, height, frames;
    float rate;
    bool tiled;
    int blend;
};
// Prints the texture enum as its integer value.
void PrintTo(const BuiltinCase& c, std::ostream* os) { *os << int(c.texture); }

class BuiltinTextures : public ::testing::TestWithParam<BuiltinCase> {};

TEST_P(BuiltinTextures, HaveTheirShapeAndPremultipliedTexels) {
    const BuiltinCase c = GetParam();
    const auto t = makeBuiltinTexture(c.texture, 1);
    EXPECT_EQ(t.width, c.width);
    EXPECT_EQ(t.height, c.height);
    EXPECT_EQ(t.frameCount, c.frames);
    EXPECT_EQ(t.framesPerSecond, c.rate);
    EXPECT_EQ(t.tiled, c.tiled);
    EXPECT_EQ(qlet::pipeline::defaultBlendMode(c.texture), c.blend);
    // All frames are stored back to back at 4 bytes per texel: grain is 512 × 512 × 4 × 8 =
    // 8388608 bytes.
    ASSERT_EQ(t.pixels.size(), std::size_t(c.width) * std::size_t(c.height) * 4 * std::size_t(c.frames));
    // Premultiplied: no colour above its alpha. Something is drawn on every frame but the sparse ones.
    std::size_t covered = 0;
    for (std::size_t i = 0; i < t.pixels.size(); i += 4) {
        // Premultiplied alpha: no colour byte may exceed the alpha byte of its texel.
        ASSERT_LE(t.pixels[i], t.pixels[i + 3]);
        ASSERT_LE(t.pixels[i + 1], t.pixels[i + 3]);
        ASSERT_LE(t.pixels[i + 2], t.pixels[i + 3]);
        // Counts texels with any alpha over all frames together, so one drawn frame is enough.
        covered += t.pixels[i + 3] != 0;
    }
    EXPECT_GT(covered, 0u);
    // The same seed draws the same texture; another seed another one.
    EXPECT_EQ(makeBuiltinTexture(c.texture, 1).pixels, t.pixels);
    // A different seed must change at least one byte somewhere in the texture.
    EXPECT_NE(makeBuiltinTexture(c.texture, 2).pixels, t.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    All, BuiltinTextures,
    ::testing::Values(BuiltinCase{BuiltinTexture::grain, 512, 512, 8, 24, true, qls::kBlendOverlay},
                      BuiltinCase{BuiltinTexture::dust, 960, 540, 16, 12, false, qls::kBlendScreen},
                      BuiltinCase{BuiltinTexture::scratches, 960, 540, 16, 24, false, qls::kBlendScreen},
                      BuiltinCase{BuiltinTexture::leak, 256, 144, 96, 24, false, qls::kBlendScreen}));

TEST(BuiltinTextures, GrainIsOpaqueMidGrey) {
    const auto t = makeBuiltinTexture(BuiltinTexture::grain, 1);
    double sum = 0;
    for (std::size_t i = 0; i < t.pixels.size(); i += 4) {
        // Every grain texel must be fully opaque.
        ASSERT_EQ(t.pixels[i + 3], 255);
        // Only the red byte is summed; the mean is taken over texels, not bytes.
        sum += t.pixels[i];
    }
    // base 0.5 plus zero-mean noise: the mean stays within a code or two of 127.5.
    EXPECT_NEAR(sum / double(t.pixels.size() / 4), 127.5, 2.0);
}

TEST(BuiltinTextures, DustAndScratchesAreMostlyTransparent) {
    for (BuiltinTexture texture : {BuiltinTexture::dust, BuiltinTexture::scratches}) {
        const auto t = makeBuiltinTexture(texture, 1);
        std::size_t clear = 0;
        // Starting at 3 and stepping by 4 visits only the alpha bytes.
        for (std::size_t i = 3; i < t.pixels.size(); i += 4)
            clear += t.pixels[i] == 0;
        // More than 98 % of the texels over all frames must be fully transparent.
        EXPECT_GT(double(clear) / double(t.pixels.size() / 4), 0.98) << int(texture);
    }
}

TEST(BuiltinTextures, LeakLoopsWithoutASeam) {
    // One full cycle over 96 frames: the step from the last frame back to the first is as small as
    // any step between neighbours.
    const auto t = makeBuiltinTexture(BuiltinTexture::leak, 1);
    // Largest absolute byte difference between two whole frames, each frameBytes long.
    auto step = [&](int a, int b) {
        int largest = 0;
        for (std::size_t i = 0; i < t.frameBytes(); ++i)
            largest = std::max(largest, std::abs(int(t.pixels[t.frameBytes() * std::size_t(a) + i]) -
                                                 int(t.pixels[t.frameBytes() * std::size_t(b) + i])));
        return largest;
    };
    int neighbours = 0;
    // Largest step over the 95 neighbouring pairs, 0 to 1 through 94 to 95.
    for (int f = 0; f + 1 < 96; ++f)
        neighbours = std::max(neighbours, step(f, f + 1));
    // A leak that never changed would make every step 0 and the seam check pass trivially.
    EXPECT_GT(neighbours, 0);
    EXPECT_LE(step(95, 0), neighbours);
}

} // namespace

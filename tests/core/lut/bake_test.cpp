/*
 * Tests the shared qls LUT helpers, the CPU table lookup, camera decoding and style baking. The
 * helper tests pin exact decode, encode, texel-centre and mix values in double precision. gpuFetch
 * is a double-precision model of a GPU 3D-texture fetch, and `sample` is checked against it at the
 * coordinates `lutTexel` gives. decodeCamera is shown choosing between the input table and the
 * transfer curve. bakeStyle's grids are checked for identity, an unbaked vignette, LUT amount
 * mixing, full desaturation and sizes that give no grid.
 */
#include "core/lut/bake.h"
#include "core/lut/sample.h"
#include "qls_lut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace qlet::lut;

namespace {

// ---- the shared LUT helpers ----

TEST(QlsLut, InputTableAnswerToLinear) {
    // 0.5^2.4 and the sRGB curve ((0.5 + 0.055) / 1.055)^2.4, in double precision.
    qls::float3 gamma = qls::inputLutLinear(qls::float3(0.5f, -0.2f, 1.0f), 2.4f);
    EXPECT_NEAR(gamma.x, 0.18946457081379978, 1e-6);
    EXPECT_EQ(gamma.y, 0.0f); // negative answers clip at 0 before the power
    EXPECT_NEAR(gamma.z, 1.0, 1e-6);
    // A gamma of 0 selects the sRGB curve in place of a plain power, so 0.5 decodes to 0.21404
    // rather than 0.5^2.4.
    qls::float3 srgb = qls::inputLutLinear(qls::float3(0.5f, -0.5f, 0.0f), 0.0f);
    EXPECT_NEAR(srgb.x, 0.21404114048223255, 1e-6);
    EXPECT_NEAR(srgb.y, -0.21404114048223255, 1e-6); // the sRGB curve keeps the sign
    EXPECT_EQ(srgb.z, 0.0f);
}

TEST(QlsLut, WhereALinearPixelReadsTheTable) {
    // lutInput applies the sRGB encoding and clamps to 0..1, so -1 gives 0 and 4 gives 1.
    qls::float3 at = qls::lutInput(qls::float3(0.2f, -1.0f, 4.0f));
    EXPECT_NEAR(at.x, 0.48452920448170694, 1e-6); // 1.055 * 0.2^(1/2.4) - 0.055
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(at.z, 1.0f);
}

TEST(QlsLut, TexelCentres) {
    // lutTexel maps 0..1 onto texel centres, (v * (n - 1) + 0.5) / n: with n = 33, 0.5 gives (16 +
    // 0.5) / 33.
    qls::float3 t = qls::lutTexel(qls::float3(0.0f, 1.0f, 0.5f), 33.0f);
    EXPECT_NEAR(t.x, 0.5 / 33.0, 1e-7);
    EXPECT_NEAR(t.y, 32.5 / 33.0, 1e-7);
    EXPECT_NEAR(t.z, 16.5 / 33.0, 1e-7);
}

TEST(QlsLut, OutputMix) {
    // lutInput(0.2) = 0.484529..., mixed half-way to 0.5 gives 0.492265, decoded 0.206951.
    const qls::float3 input = qls::lutInput(qls::float3(0.2f));
    qls::float3 out = qls::lutOutput(input, qls::float3(0.5f, 1.5f, -1.0f), 0.5f);
    EXPECT_NEAR(out.x, 0.20695110846447548, 1e-6);
    // The table's answer is clamped to 0..1 before mixing: (0.484529 + 1) / 2 and 0.484529 / 2.
    EXPECT_NEAR(out.y, std::pow((0.74226460224085344 + 0.055) / 1.055, 2.4), 1e-6);
    EXPECT_NEAR(out.z, std::pow((0.24226460224085347 + 0.055) / 1.055, 2.4), 1e-6);
    // At amount 0 the table is ignored and the encoded input decodes back to the pixel's own 0.2.
    qls::float3 none = qls::lutOutput(input, qls::float3(1.0f), 0.0f);
    EXPECT_NEAR(none.x, 0.2, 1e-6);
}

// A GPU's linear filtering of a 3D texture with clamp-to-edge addressing, in double precision:
// texel space is the normalised coordinate times the size, with texel centres at i + 0.5.
double gpuFetch(const CubeLut& lut, const double coord[3], int channel) {
    const int n = lut.size;
    int i0[3], i1[3];
    double w[3];
    for (int a = 0; a < 3; ++a) {
        // Subtracting 0.5 puts texel centre i + 0.5 on the integer i: at n = 4, coordinate 0.5 / 4
        // gives u = 0, w = 0 and all weight on texel 0.
        double u = coord[a] * n - 0.5;
        double base = std::floor(u);
        w[a] = u - base;
        // Clamping both neighbours gives clamp-to-edge: a coordinate below the first centre has
        // base -1, so i0 and i1 are both 0 and the edge value returns.
        i0[a] = std::clamp(int(base), 0, n - 1);
        i1[a] = std::clamp(int(base) + 1, 0, n - 1);
    }
    double sum = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner pick the upper or lower index on the red, green and blue
        // axes, and the weight multiplies the matching per-axis factors.
        int r = corner & 1 ? i1[0] : i0[0];
        int g = corner & 2 ? i1[1] : i0[1];
        int b = corner & 4 ? i1[2] : i0[2];
        double weight =
            (corner & 1 ? w[0] : 1 - w[0]) * (corner & 2 ? w[1] : 1 - w[1]) * (corner & 4 ? w[2] : 1 - w[2]);
        // Entries are stored with red fastest, then green, then blue.
        sum += weight * double(lut.values[size_t(r + n * (g + n * b))][channel]);
    }
    return sum;
}

TEST(QlsLut, CpuLookupMatchesATextureFetchAtTheTexel) {
    for (int size : {2, 4, 17}) {
        CubeLut lut;
        lut.size = size;
        // A seed that depends on the size gives each table different contents.
        uint32_t state = 42u + uint32_t(size);
        for (int i = 0; i < size * size * size; ++i) {
            qls::float3 v;
            for (int c = 0; c < 3; ++c) {
                // A linear congruential step; the top 24 bits of the state divided by 2^24 give a
                // value in [0, 1).
                state = state * 1664525u + 1013904223u;
                v[c] = float(state >> 8) / float(1 << 24);
            }
            lut.values.push_back(v);
        }
        for (int i = 0; i < 500; ++i) {
            qls::float3 in;
            for (int c = 0; c < 3; ++c) {
                state = state * 1664525u + 1013904223u;
                in[c] = float(state >> 8) / float(1 << 24);
            }
            // The same input goes through lutTexel before the reference fetch, so both lookups see
            // the coordinate a shader would use.
            qls::float3 texel = qls::lutTexel(in, float(size));
            double coord[3] = {texel.x, texel.y, texel.z};
            qls::float3 cpu = sample(lut, in);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(cpu[c], gpuFetch(lut, coord, c), 2e-6 * size);
        }
    }
}

// ---- camera decode ----

CubeLut constantTable(qls::float3 value) {
    CubeLut lut;
    lut.size = 2;
    // Eight equal entries fill a 2 x 2 x 2 grid, so every lookup returns `value` whatever the
    // input.
    lut.values.assign(8, value);
    return lut;
}

qls::CameraFrameParams frameParams(int transfer, float inputLutSize, float inputLutGamma) {
    // Value-initialised so that fields these tests leave alone are zero.
    qls::CameraFrameParams params{};
    params.transfer = transfer;
    params.inputLutSize = inputLutSize;
    params.inputLutGamma = inputLutGamma;
    return params;
}

TEST(DecodeCamera, ThroughTheInputTable) {
    CubeLut half = constantTable(qls::float3(0.5f));
    // With a size-2 table of 0.5, every channel reads 0.5 whatever the input, and gamma 2.4
    // decodes it to 0.5^2.4.
    qls::float3 gamma = decodeCamera(qls::float3(0.1f, 0.9f, 2.0f), frameParams(0, 2.0f, 2.4f), &half);
    EXPECT_NEAR(gamma.x, 0.18946457081379978, 1e-6);
    EXPECT_NEAR(gamma.z, 0.18946457081379978, 1e-6);
    // Here gamma 0 selects the sRGB curve on the table's 0.5, matching the helper test above.
    qls::float3 srgb = decodeCamera(qls::float3(0.3f), frameParams(1, 2.0f, 0.0f), &half);
    EXPECT_NEAR(srgb.y, 0.21404114048223255, 1e-6);
}

TEST(DecodeCamera, ByTheTransferWithoutATable) {
    CubeLut half = constantTable(qls::float3(0.5f));
    // inputLutSize 0 ignores a given table; a size without a table decodes by the transfer too.
    EXPECT_NEAR(decodeCamera(qls::float3(0.5f), frameParams(0, 0.0f, 2.4f), &half).x, 0.21404114048223255,
                1e-6);
    // Transfer 1 with no table gives 0.2596 for 0.5, unlike the 0.21404 that transfer 0 gives.
    EXPECT_NEAR(decodeCamera(qls::float3(0.5f), frameParams(1, 33.0f, 2.4f), nullptr).x, 0.25958940050628576,
                1e-6);
    // A table with a size but no values is skipped, and decoding falls back to the transfer.
    CubeLut broken;
    broken.size = 2; // no values
    EXPECT_NEAR(decodeCamera(qls::float3(0.5f), frameParams(0, 2.0f, 2.4f), &broken).x, 0.21404114048223255,
                1e-6);
}

// ---- baking ----

TEST(BakeStyle, IdentityLookBakesTheIdentityTable) {
    qlet::style::Style look; // a new look changes nothing
    CubeLut baked = bakeStyle(look, nullptr, 33);
    EXPECT_EQ(baked.size, 33);
    EXPECT_TRUE(baked.title.empty());
    // 33^3 = 35937 entries, with grid point (r, g, b) holding (r / 32, g / 32, b / 32).
    ASSERT_EQ(baked.values.size(), 35937u);
    for (int b = 0; b < 33; ++b) {
        for (int g = 0; g < 33; ++g) {
            for (int r = 0; r < 33; ++r) {
                const qls::float3& v = baked.values[size_t(r + 33 * (g + 33 * b))];
                ASSERT_NEAR(v.x, r / 32.0, 2e-6);
                ASSERT_NEAR(v.y, g / 32.0, 2e-6);
                ASSERT_NEAR(v.z, b / 32.0, 2e-6);
            }
        }
    }
}

void expectSameTable(const CubeLut& a, const CubeLut& b) {
    ASSERT_EQ(a.size, b.size);
    ASSERT_EQ(a.values.size(), b.values.size());
    for (size_t i = 0; i < a.values.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(a.values[i][c], b.values[i][c]) << i;
    }
}

TEST(BakeStyle, VignetteIsNotBaked) {
    qlet::style::Style look;
    // Non-neutral settings, so the comparison is not between two identity tables.
    look.contrast = 40;
    look.saturation = 25;
    look.toning.shadowsAmount = 30;
    look.toning.shadowsHue = 200;
    qlet::style::Style vignetted = look;
    vignetted.vignette.amount = -80;
    expectSameTable(bakeStyle(look, nullptr, 9), bakeStyle(vignetted, nullptr, 9));
}

TEST(BakeStyle, TableIsReadOnlyWhenTheLookUsesIt) {
    // An all-ones table would change any table it is mixed into, so matching results prove it went
    // unread.
    CubeLut white = constantTable(qls::float3(1.0f));
    qlet::style::Style look;
    look.contrast = 20;
    expectSameTable(bakeStyle(look, &white, 5), bakeStyle(look, nullptr, 5)); // no LUT section
    look.lut = qlet::style::StyleLut{"Film.cube", 0, ""};
    look.lut->amount = 0;
    expectSameTable(bakeStyle(look, &white, 5), bakeStyle(look, nullptr, 5)); // amount 0
}

TEST(BakeStyle, OutputTableAtItsAmount) {
    const qls::float3 t(0.25f, 0.5f, 0.75f);
    CubeLut table = constantTable(t);
    qlet::style::Style look;
    look.lut = qlet::style::StyleLut{"Film.cube", 100, ""};
    // At amount 100 every entry equals the table's constant, whatever its grid position.
    CubeLut full = bakeStyle(look, &table, 3);
    ASSERT_EQ(full.values.size(), 27u);
    for (const qls::float3& v : full.values) {
        EXPECT_NEAR(v.x, 0.25, 2e-6);
        EXPECT_NEAR(v.y, 0.5, 2e-6);
        EXPECT_NEAR(v.z, 0.75, 2e-6);
    }
    // At 50 the encoded grid value k / 2 and the table's answer mix half and half (the neutral
    // stages leave the colour as it is, up to single-precision rounding).
    look.lut->amount = 50;
    CubeLut half = bakeStyle(look, &table, 3);
    for (int b = 0; b < 3; ++b) {
        for (int g = 0; g < 3; ++g) {
            for (int r = 0; r < 3; ++r) {
                const qls::float3& v = half.values[size_t(r + 3 * (g + 3 * b))];
                // At size 3 the grid values are k / 2, so r = 1 expects 0.5 * 0.5 + 0.5 * 0.25 =
                // 0.375.
                EXPECT_NEAR(v.x, 0.5 * (r / 2.0) + 0.5 * 0.25, 1e-4);
                EXPECT_NEAR(v.y, 0.5 * (g / 2.0) + 0.5 * 0.5, 1e-4);
                EXPECT_NEAR(v.z, 0.5 * (b / 2.0) + 0.5 * 0.75, 1e-4);
            }
        }
    }
}

TEST(BakeStyle, FullDesaturationBakesGreys) {
    qlet::style::Style look;
    look.saturation = -100;
    CubeLut baked = bakeStyle(look, nullptr, 5);
    ASSERT_EQ(baked.values.size(), 125u);
    // Full desaturation leaves the three channels equal within 1e-3 and each within 0..1.
    for (const qls::float3& v : baked.values) {
        EXPECT_NEAR(v.x, v.y, 1e-3);
        EXPECT_NEAR(v.y, v.z, 1e-3);
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 1.0f);
    }
}

TEST(BakeStyle, SizesWithoutAGrid) {
    qlet::style::Style look;
    // Each of these sizes leaves the values empty, while the size field still echoes the request.
    for (int size : {0, -1, 66, std::numeric_limits<int32_t>::max()}) {
        CubeLut baked = bakeStyle(look, nullptr, size);
        EXPECT_EQ(baked.size, size);
        EXPECT_TRUE(baked.values.empty()) << size;
    }
    // A one-point grid has no spacing between points; its single entry must still be a number,
    // with red at 0.
    CubeLut one = bakeStyle(look, nullptr, 1);
    ASSERT_EQ(one.values.size(), 1u);
    EXPECT_EQ(one.values[0].x, 0.0f);
    EXPECT_FALSE(std::isnan(one.values[0].y));
}

} // namespace

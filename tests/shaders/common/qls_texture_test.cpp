/*
 * Tests the texture-overlay helpers against hand-worked values. blendLayer applies one of five
 * blend formulas per channel and falls back to screen for an unknown mode. stageTexture
 * un-premultiplies a layer sample and blends it onto a linear pixel in sRGB-encoded values, by a
 * cover of alpha times amount. textureCoordinate scales a position around the centre, then shifts
 * it. The last test pins the uniform block's byte layout.
 */
#include "qls_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using qls::float2;
using qls::float3;
using qls::float4;

namespace {

struct BlendCase {
    const char* name;
    int mode;
    float base;
    float layer;
    float expected;
};
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class BlendModes : public ::testing::TestWithParam<BlendCase> {};

// Base and layer are the same in all three channels, so every channel must give the one expected
// value.
TEST_P(BlendModes, FollowTheirFormulas) {
    const BlendCase c = GetParam();
    const float3 r = qls::blendLayer(float3(c.base), float3(c.layer), c.mode);
    EXPECT_NEAR(r.x, c.expected, 1e-6f);
    EXPECT_NEAR(r.y, c.expected, 1e-6f);
    EXPECT_NEAR(r.z, c.expected, 1e-6f);
}

// Expected values by hand from the blend formulas.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendModes,
    ::testing::Values(BlendCase{"screen_half_half", qls::kBlendScreen, 0.5f, 0.5f, 0.75f},
                      BlendCase{"screen_dark", qls::kBlendScreen, 0.2f, 0.4f, 0.52f},
                      BlendCase{"unknown_mode_is_screen", 9, 0.5f, 0.5f, 0.75f},
                      BlendCase{"overlay_dark_base", qls::kBlendOverlay, 0.25f, 0.8f, 0.4f},
                      BlendCase{"overlay_light_base", qls::kBlendOverlay, 0.75f, 0.2f, 0.6f},
                      BlendCase{"overlay_at_half", qls::kBlendOverlay, 0.5f, 0.3f, 0.3f},
                      BlendCase{"soft_light_half_keeps_dark", qls::kBlendSoftLight, 0.1f, 0.5f, 0.1f},
                      BlendCase{"soft_light_half_keeps_light", qls::kBlendSoftLight, 0.9f, 0.5f, 0.9f},
                      BlendCase{"soft_light_white", qls::kBlendSoftLight, 0.5f, 1.0f, 0.75f},
                      BlendCase{"multiply", qls::kBlendMultiply, 0.5f, 0.4f, 0.2f},
                      BlendCase{"add_clips_at_one", qls::kBlendAdd, 0.7f, 0.6f, 1.0f},
                      BlendCase{"add", qls::kBlendAdd, 0.2f, 0.3f, 0.5f}));

// Builds an overlay with unit scale; value-initialisation leaves offset and lod at zero, and only
// amount and mode are set.
qls::TextureOverlay overlay(float amount, int mode) {
    qls::TextureOverlay o{};
    o.scale = float2(1.0f, 1.0f);
    o.amount = amount;
    o.mode = mode;
    return o;
}

TEST(StageTexture, TransparentLayerOrNoAmountLeavesThePixel) {
    const float3 pixel(0.3f, 0.05f, 0.7f);
    // Alpha 0 and amount 0 each make the cover zero. EXPECT_EQ asks for a bit-exact pixel, so a
    // zero cover must not round-trip the pixel through the sRGB curve.
    const float3 a = qls::stageTexture(pixel, float4(0.8f, 0.8f, 0.8f, 0.0f), overlay(1.0f, qls::kBlendAdd));
    const float3 b = qls::stageTexture(pixel, float4(0.8f, 0.8f, 0.8f, 1.0f), overlay(0.0f, qls::kBlendAdd));
    for (const float3& r : {a, b}) {
        EXPECT_EQ(r.x, pixel.x);
        EXPECT_EQ(r.y, pixel.y);
        EXPECT_EQ(r.z, pixel.z);
    }
}

// sRGB curve in double, for expected values.
double srgbEncode(double l) { return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055; }
double srgbDecode(double e) { return e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4); }

TEST(StageTexture, BlendsOnEncodedValuesByCover) {
    // A premultiplied half-transparent black layer, multiplied at amount 0.5: cover 0.25, and the
    // layer's colour un-premultiplied is black, so the encoded base loses a quarter.
    const float3 pixel(0.18f, 0.5f, 0.02f);
    // Cover = 0.5 alpha * 0.5 amount = 0.25. Multiply by black gives 0, so each encoded channel
    // becomes 0.75 of itself and is then decoded back to linear.
    const float3 r =
        qls::stageTexture(pixel, float4(0.0f, 0.0f, 0.0f, 0.5f), overlay(0.5f, qls::kBlendMultiply));
    const double in[] = {0.18, 0.5, 0.02};
    const float out[] = {r.x, r.y, r.z};
    // Checks each channel against the double-precision sRGB round trip.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out[i], srgbDecode(0.75 * srgbEncode(in[i])), 2e-6) << i;
    // A premultiplied white at alpha 0.5 is white: screen at full cover gives white.
    const float3 w =
        qls::stageTexture(pixel, float4(0.5f, 0.5f, 0.5f, 0.5f), overlay(2.0f, qls::kBlendScreen));
    EXPECT_NEAR(w.x, 1.0f, 1e-6f);
    EXPECT_NEAR(w.z, 1.0f, 1e-6f);
}

TEST(TextureCoordinate, ScalesAroundTheCentreAndShifts) {
    qls::TextureOverlay o = overlay(1.0f, qls::kBlendScreen);
    o.scale = float2(3.75f, 2.109375f);
    o.offset = float2(0.25f, 0.5f);
    // (p - 0.5) * scale + 0.5 + offset. The centre keeps 0.5 and gains the offset: 0.75 and 1.0.
    const float2 middle = qls::textureCoordinate(float2(0.5f, 0.5f), o);
    EXPECT_FLOAT_EQ(middle.x, 0.75f);
    EXPECT_FLOAT_EQ(middle.y, 1.0f);
    // The corner (0, 1) lies (-0.5, +0.5) from the centre, so it is scaled per axis and then
    // shifted by the same 0.75 and 1.0.
    const float2 corner = qls::textureCoordinate(float2(0.0f, 1.0f), o);
    EXPECT_FLOAT_EQ(corner.x, -0.5f * 3.75f + 0.75f);
    EXPECT_FLOAT_EQ(corner.y, 0.5f * 2.109375f + 1.0f);
}

TEST(TextureOverlayBlock, HasTheSharedLayout) {
    // scale at 0, offset at 8, a float amount at 16, an int mode at 20 and lod at 24, with the
    // block 32 bytes long.
    static_assert(offsetof(qls::TextureOverlay, offset) == 8);
    static_assert(offsetof(qls::TextureOverlay, amount) == 16);
    static_assert(offsetof(qls::TextureOverlay, mode) == 20);
    static_assert(offsetof(qls::TextureOverlay, lod) == 24);
    EXPECT_EQ(sizeof(qls::TextureOverlay), 32u);
}

} // namespace

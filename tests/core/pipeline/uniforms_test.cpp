/*
 * Checks buildUniforms, which turns a Style and a SceneCorrection into the PipelineUniforms block.
 * kMembers lists every member with its real offset and size, valuesOf reads a member as floats
 * without matrix column padding, and changedMembers compares two blocks member by member. apply
 * writes settings through the setting key table, so key names reach the style or scene as a live
 * edit's would. Each slider case is compared against the default block: exactly the expected
 * members must move, and the identity flag must clear only where expected. Further tests cover the
 * skin shield, neutral white balance, LUT amount and the HSL hue shift.
 */
#include "core/pipeline/uniforms.h"
#include "core/style/setting_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using qlet::pipeline::buildUniforms;
using qlet::pipeline::hslHueShiftDegrees;
using qlet::pipeline::isIdentity;
using qlet::style::SceneCorrection;
using qlet::style::Style;

namespace {

// One key of the setting key table and the whole-number value written for it; boolean keys treat
// any non-zero value as true.
struct Setting {
    const char* key;
    int value;
};

// Sets whole-number keys through the key table, as a live edit names them (values are stored as
// given, out of range or not: the builder must cope).
void apply(Style& style, SceneCorrection& scene, std::initializer_list<Setting> settings) {
    // Each key is looked up by name. A key with a boolean accessor is set from value != 0 and
    // skips the integer path; every other key must yield an int32 member of either the style or
    // the scene.
    for (const Setting& s : settings) {
        const qlet::style::SettingKeyInfo* info = qlet::style::findSettingKey(s.key);
        // An ASSERT inside this void helper ends only apply, not the calling test, so settings
        // after an unknown key are not written while the test carries on with the failure
        // recorded.
        ASSERT_NE(info, nullptr) << s.key;
        if (info->boolean != nullptr) {
            *info->boolean(style) = s.value != 0;
            continue;
        }
        int32_t* member = info->integer(style, scene);
        ASSERT_NE(member, nullptr) << s.key;
        *member = s.value;
    }
}

// Every member of the block with its offset and size; matrices skip the padding of their columns.
struct Member {
    const char* name;
    std::size_t offset;
    std::size_t size;
    bool matrix = false;
    bool integer = false;
};
// Stringises the member name and takes its offset and size from the block itself, so the table
// follows the real layout. The extra arguments fill matrix, then integer, so M(flags, false, true)
// is a plain integer.
#define M(name, ...)                                                                                         \
    Member { #name, offsetof(qls::PipelineUniforms, name), sizeof(qls::PipelineUniforms::name), __VA_ARGS__ }
// changedMembers sees only members listed here, so a member added to the block but missing from
// this table would never show up as moved in SliderGroups.
const std::vector<Member> kMembers = {M(whiteBalance, true),
                                      M(zoneSkin, true),
                                      M(zoneRest, true),
                                      M(hslHue),
                                      M(hslSaturation),
                                      M(hslLightness),
                                      M(skinInverseCov),
                                      M(toningShadows),
                                      M(toningHighlights),
                                      M(skinMean),
                                      M(vignetteCenter),
                                      M(exposureGain),
                                      M(vignetteAmount),
                                      M(vignetteStart),
                                      M(contrastSlope),
                                      M(shadows),
                                      M(highlights),
                                      M(blacks),
                                      M(saturation),
                                      M(density),
                                      M(toningPivot),
                                      M(skinProtection),
                                      M(bloomAmount),
                                      M(halationAmount),
                                      M(grainAmount),
                                      M(grainCell),
                                      M(grainFrameStep),
                                      M(bloomRadius),
                                      M(halationRadius),
                                      M(zoneSkinSaturation),
                                      M(zoneRestSaturation),
                                      M(zonesActive),
                                      M(protectionRadius),
                                      M(skinColorWidth),
                                      M(skinUndertone),
                                      M(skinEvenness),
                                      M(skinToneHue),
                                      M(skinToneChroma),
                                      M(cleanAmount),
                                      M(cleanRadius),
                                      M(recoveryAmount),
                                      M(recoveryRadius),
                                      M(vignetteCos),
                                      M(vignetteSin),
                                      M(vignettePower),
                                      M(vignetteOval),
                                      M(detailSharp),
                                      M(detailTexture),
                                      M(detailRadius),
                                      M(lutAmount),
                                      M(lutSize),
                                      M(flags, false, true),
                                      M(halationMode, false, true)};
#undef M

// The member's values as floats (integers converted); matrices column by column without padding.
std::vector<float> valuesOf(const qls::PipelineUniforms& u, const Member& m) {
    // Byte pointer to the member inside u; memcpy below reads each 4-byte element from it without
    // reinterpreting the block as floats or ints.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&u) + m.offset;
    std::vector<float> values;
    // Every element is 4 bytes, a float or an int32, so the member is walked in 4-byte steps over
    // its whole size.
    for (std::size_t at = 0; at < m.size; at += 4) {
        // A matrix column takes 16 bytes with three in use, so offset 12 of each column is
        // padding. A 48-byte matrix yields 9 values, column-major, with the diagonal at indices 0,
        // 4 and 8.
        if (m.matrix && at % 16 == 12) continue;
        if (m.integer) {
            int32_t v;
            std::memcpy(&v, bytes + at, 4);
            values.push_back(static_cast<float>(v));
        } else {
            float v;
            std::memcpy(&v, bytes + at, 4);
            values.push_back(v);
        }
    }
    return values;
}

// Finds a kMembers entry by name. An unknown name records a non-fatal failure and returns the
// first entry, so the caller still gets a valid reference.
const Member& member(const std::string& name) {
    for (const Member& m : kMembers) {
        if (name == m.name) return m;
    }
    ADD_FAILURE() << "no member " << name;
    return kMembers.front();
}

// Names every listed member whose values differ between the two blocks. Floats are compared
// exactly, so a change in the last bit counts.
std::set<std::string> changedMembers(const qls::PipelineUniforms& a, const qls::PipelineUniforms& b) {
    std::set<std::string> changed;
    for (const Member& m : kMembers) {
        if (valuesOf(a, m) != valuesOf(b, m)) changed.insert(m.name);
    }
    return changed;
}

struct Expect {
    const char* member;
    // Index into the values that valuesOf returns, so matrix entries count 3 per column; -1 only
    // requires the member to have changed.
    int index; // float index inside the member (matrices column-major, 3 per column); -1: only changed
    double value;
};

struct SliderCase {
    const char* name;
    std::vector<Setting> settings;
    // Must list every member that moves, because the test compares the whole set of changed
    // members for equality; flags is added by the test itself when identity is false.
    std::vector<Expect> expects; // every member that moves, besides flags
    // True when the change must leave flags at kPipelineIdentity and isIdentity at 1.
    bool identity;               // flags after the change
};
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

// Baseline for every comparison: default style and default scene.
qls::PipelineUniforms newStyleUniforms() { return buildUniforms(Style{}, SceneCorrection{}); }

} // namespace

TEST(PipelineUniforms, NewStyleIsTheIdentityPipeline) {
    qls::PipelineUniforms u = newStyleUniforms();
    EXPECT_EQ(u.flags, qls::kPipelineIdentity);
    for (const char* matrix : {"whiteBalance", "zoneSkin", "zoneRest"}) {
        std::vector<float> v = valuesOf(u, member(matrix));
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(v[static_cast<std::size_t>(i)], i % 4 == 0 ? 1.0 : 0.0, 1e-7) << matrix << i;
    }
    EXPECT_EQ(u.exposureGain, 1.0f);
    EXPECT_EQ(u.contrastSlope, 1.0f);
    EXPECT_EQ(u.saturation, 1.0f);
    EXPECT_EQ(u.zoneSkinSaturation, 1.0f);
    EXPECT_EQ(u.zoneRestSaturation, 1.0f);
    EXPECT_EQ(u.zonesActive, 0.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(u.hslHue[0][i], 0.0f);
        EXPECT_EQ(u.hslHue[1][i], 0.0f);
        EXPECT_EQ(u.hslSaturation[0][i], 1.0f);
        EXPECT_EQ(u.hslSaturation[1][i], 1.0f);
        EXPECT_EQ(u.hslLightness[0][i], 0.0f);
        EXPECT_EQ(u.hslLightness[1][i], 0.0f);
    }
    // Size 50, round 100: the vignette starts at 0.7 as a circle.
    EXPECT_FLOAT_EQ(u.vignetteStart, 0.7f);
    // Round 100 gives power 2 here; round 0 gives power 8 in the vignette_square case.
    EXPECT_EQ(u.vignettePower, 2.0f);
    EXPECT_EQ(u.vignetteCenter.x, 0.5f);
    EXPECT_EQ(u.vignetteCenter.y, 0.5f);
    EXPECT_EQ(u.vignetteCos, 1.0f);
    EXPECT_EQ(u.vignetteSin, 0.0f);
    // Defaults in pixels of a 1920-wide frame: bloom 45 (10 at size 0), halation 6 (48 at size
    // 100), grain cell 2.5 (4 at size 100, and 3.25 with a frame step of 3 for streaming).
    EXPECT_FLOAT_EQ(u.bloomRadius, 45.0f / 1920.0f);
    EXPECT_FLOAT_EQ(u.halationRadius, 6.0f / 1920.0f);
    EXPECT_FLOAT_EQ(u.grainCell, 2.5f / 1920.0f);
    EXPECT_EQ(u.grainFrameStep, 1.0f);
    EXPECT_EQ(u.skinProtection, 1.0f);
    EXPECT_FLOAT_EQ(u.protectionRadius, 0.01f);
    EXPECT_EQ(u.toningPivot, 0.5f);
    EXPECT_FLOAT_EQ(u.cleanRadius, 0.012f);
    EXPECT_FLOAT_EQ(u.recoveryRadius, 0.012f);
    EXPECT_FLOAT_EQ(u.detailRadius, 0.0022f);
    // Written per frame, never here.
    for (const char* name : {"skinInverseCov", "skinMean", "skinColorWidth", "skinToneHue", "skinToneChroma",
                             "lutSize", "lutAmount"}) {
        // These members come from per-frame data, so buildUniforms must leave them at zero.
        for (float v : valuesOf(u, member(name)))
            EXPECT_EQ(v, 0.0f) << name;
    }
}

class SliderGroups : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderGroups, MoveExactlyTheirMembers) {
    const SliderCase& c = GetParam();
    Style style;
    SceneCorrection scene;
    // Settings are applied one at a time in the listed order, so a later key overwrites an earlier
    // one with the same name.
    for (const Setting& s : c.settings)
        apply(style, scene, {s});
    qls::PipelineUniforms base = newStyleUniforms();
    qls::PipelineUniforms u = buildUniforms(style, scene);

    std::set<std::string> expected;
    for (const Expect& e : c.expects)
        expected.insert(e.member);
    // A change that is not an identity must also clear flags, so flags joins the expected set.
    if (!c.identity) expected.insert("flags");
    EXPECT_EQ(changedMembers(base, u), expected);
    // Flags are compared whole: kPipelineIdentity when the case keeps the identity, 0 otherwise.
    EXPECT_EQ(u.flags, c.identity ? qls::kPipelineIdentity : 0);
    // isIdentity works from the style and scene directly and must agree with the flags of the
    // built block.
    EXPECT_EQ(isIdentity(style, scene), c.identity ? 1 : 0);
    for (const Expect& e : c.expects) {
        if (e.index < 0) continue;
        std::vector<float> v = valuesOf(u, member(e.member));
        // The tolerance is 1e-6 absolute plus 1e-6 relative, so large values such as 30.5 degrees
        // get a little more slack.
        EXPECT_NEAR(v[static_cast<std::size_t>(e.index)], e.value, 1e-6 + 1e-6 * std::fabs(e.value))
            << e.member << "[" << e.index << "]";
    }
}

// Worked values: exposure gives a gain of 2^(exposure / 50), so 50 gives 2 and -1000 is held at
// 0.25. Contrast gives a slope of 2^(0.006 × contrast), so 100 gives 2^0.6 and 150 is held there.
// Grain is 0.0006 per step, and 1000 is held at 0.06. vignetteStart is 1.0, 0.7 and 0.4 at size 0,
// 50 and 100. HSL channels fill two float4s in order, so magenta hue is index 7 and blue
// saturation index 5. Toning hue 450 wraps to 90: 0.04 × (cos 90°, sin 90°) = (0, 0.04).
INSTANTIATE_TEST_SUITE_P(
    Keys, SliderGroups,
    ::testing::Values(
        // Scene correction.
        SliderCase{"exposure_plus_half", {{"exposure", 50}}, {{"exposureGain", 0, 2.0}}, false},
        SliderCase{"exposure_clamped", {{"exposure", -1000}}, {{"exposureGain", 0, 0.25}}, false},
        SliderCase{"temperature", {{"temperature", 100}}, {{"whiteBalance", -1, 0}}, false},
        SliderCase{"tint", {{"tint", -30}}, {{"whiteBalance", -1, 0}}, false},
        // Tone, blacks, saturation, density.
        SliderCase{
            "contrast_up", {{"contrast", 100}}, {{"contrastSlope", 0, 1.515716566510398}}, false}, // 2^0.6
        SliderCase{"contrast_clamped", {{"contrast", 150}}, {{"contrastSlope", 0, 1.515716566510398}}, false},
        SliderCase{"contrast_down",
                   {{"contrast", -50}},
                   {{"contrastSlope", 0, 0.8122523963562356}},
                   false}, // 2^-0.3
        SliderCase{"highlights", {{"highlights", -40}}, {{"highlights", 0, -0.4}}, false},
        SliderCase{"shadows", {{"shadows", 30}}, {{"shadows", 0, 0.3}}, false},
        SliderCase{"blacks", {{"blacks", -100}}, {{"blacks", 0, -1.0}}, false},
        SliderCase{"saturation_off", {{"saturation", -100}}, {{"saturation", 0, 0.0}}, false},
        SliderCase{"saturation_up", {{"saturation", 50}}, {{"saturation", 0, 1.5}}, false},
        SliderCase{"density", {{"density", 25}}, {{"density", 0, 0.25}}, false},
        // Toning: 0.04 · amount/100 · (cos h, sin h); the hue alone changes nothing.
        SliderCase{"toning_hue_alone", {{"toning.shadowsHue", 200}}, {}, true},
        SliderCase{"toning_shadows",
                   {{"toning.shadowsHue", 90}, {"toning.shadowsAmount", 100}},
                   {{"toningShadows", 0, 0.0}, {"toningShadows", 1, 0.04}},
                   false},
        SliderCase{"toning_hue_wraps",
                   {{"toning.shadowsHue", 450}, {"toning.shadowsAmount", 100}},
                   {{"toningShadows", 0, 0.0}, {"toningShadows", 1, 0.04}},
                   false},
        SliderCase{"toning_highlights",
                   {{"toning.highlightsHue", 180}, {"toning.highlightsAmount", 50}},
                   {{"toningHighlights", 0, -0.02}, {"toningHighlights", 1, 0.0}},
                   false},
        SliderCase{"toning_balance", {{"toning.balance", 100}}, {{"toningPivot", 0, 0.7}}, true},
        // HSL: channels 0-3 in the first float4, 4-7 in the second.
        SliderCase{"hsl_red_hue", {{"hsl.red.h", 100}}, {{"hslHue", 0, 12.0}}, false},
        SliderCase{"hsl_magenta_hue", {{"hsl.magenta.h", 100}}, {{"hslHue", 7, 30.5}}, false},
        SliderCase{"hsl_blue_saturation", {{"hsl.blue.s", -100}}, {{"hslSaturation", 5, 0.0}}, false},
        SliderCase{"hsl_green_lightness", {{"hsl.green.l", 100}}, {{"hslLightness", 3, 0.5}}, false},
        // Vignette.
        SliderCase{"vignette_amount", {{"vignette.amount", -100}}, {{"vignetteAmount", 0, -0.6}}, false},
        SliderCase{"vignette_size", {{"vignette.size", 100}}, {{"vignetteStart", 0, 0.4}}, true},
        SliderCase{"vignette_size_zero", {{"vignette.size", 0}}, {{"vignetteStart", 0, 1.0}}, true},
        SliderCase{"vignette_square", {{"vignette.round", 0}}, {{"vignettePower", 0, 8.0}}, true},
        SliderCase{"vignette_oval", {{"vignette.oval", 100}}, {{"vignetteOval", 0, 1.0}}, true},
        // Bloom and halation.
        SliderCase{"bloom_amount", {{"bloom.amount", 70}}, {{"bloomAmount", 0, 0.7}}, false},
        SliderCase{"bloom_size", {{"bloom.size", 0}}, {{"bloomRadius", 0, 10.0 / 1920}}, true},
        SliderCase{"halation_amount", {{"halation.amount", 100}}, {{"halationAmount", 0, 1.0}}, false},
        SliderCase{"halation_size", {{"halation.size", 100}}, {{"halationRadius", 0, 48.0 / 1920}}, true},
        SliderCase{"halation_mode_clamped", {{"halation.mode", 7}}, {{"halationMode", 0, 1.0}}, true},
        // Grain.
        SliderCase{"grain_one", {{"grain.amount", 1}}, {{"grainAmount", 0, 0.0006}}, false},
        SliderCase{"grain_clamped", {{"grain.amount", 1000}}, {{"grainAmount", 0, 0.06}}, false},
        SliderCase{"grain_size", {{"grain.size", 100}}, {{"grainCell", 0, 4.0 / 1920}}, true},
        SliderCase{"grain_stream",
                   {{"grain.forStream", 1}},
                   {{"grainCell", 0, 3.25 / 1920}, {"grainFrameStep", 0, 3.0}},
                   true},
        // Skin protection and the skin's own settings.
        SliderCase{"protection_off",
                   {{"skinProtection", 0}},
                   {{"skinProtection", 0, 0.0}, {"protectionRadius", 0, 0.0}},
                   true},
        SliderCase{"protection_transition",
                   {{"skinProtectionTransition", 100}},
                   {{"protectionRadius", 0, 0.02}},
                   true},
        SliderCase{"undertone", {{"skinTone.undertone", -50}}, {{"skinUndertone", 0, -7.0}}, false},
        SliderCase{"evenness", {{"skinTone.evenness", 100}}, {{"skinEvenness", 0, 0.75}}, false},
        SliderCase{"clean", {{"skinTone.clean", 40}}, {{"cleanAmount", 0, 0.4}}, false},
        SliderCase{"shield_without_scene_balance", {{"skinTone.shield", 100}}, {}, true},
        SliderCase{"recovery", {{"highlightRecovery", 100}}, {{"recoveryAmount", 0, 1.0}}, false},
        SliderCase{"sharpness", {{"sharpness", -100}}, {{"detailSharp", 0, -1.0}}, false},
        SliderCase{"texture", {{"textureDetail", 50}}, {{"detailTexture", 0, 0.5}}, false},
        // Zones: exposure in stops, temperature and tint at half strength, saturation at half.
        SliderCase{"zone_rest_exposure",
                   {{"zones.rest.exposure", 100}},
                   {{"zoneRest", 0, 2.0},
                    {"zoneRest", 4, 2.0},
                    {"zoneRest", 8, 2.0},
                    {"zoneRest", 1, 0.0},
                    {"zonesActive", 0, 1.0}},
                   false},
        SliderCase{"zone_skin_saturation",
                   {{"zones.skin.saturation", -100}},
                   {{"zoneSkinSaturation", 0, 0.5}, {"zonesActive", 0, 1.0}},
                   false},
        SliderCase{"zone_skin_temperature",
                   {{"zones.skin.temperature", 100}},
                   {{"zoneSkin", -1, 0}, {"zonesActive", 0, 1.0}},
                   false},
        SliderCase{"shield_with_scene_balance",
                   {{"temperature", 50}, {"skinTone.shield", 100}},
                   {{"whiteBalance", -1, 0}, {"zoneSkin", -1, 0}, {"zonesActive", 0, 1.0}},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// With the full shield, zoneSkin undoes whiteBalance: applying whiteBalance and then zoneSkin
// returns each test colour within 1e-5.
TEST(PipelineUniforms, FullShieldUndoesTheSceneWhiteBalanceOnSkin) {
    Style style;
    SceneCorrection scene;
    apply(style, scene, {{"temperature", 80}, {"tint", -40}, {"skinTone.shield", 100}});
    qls::PipelineUniforms u = buildUniforms(style, scene);
    for (qls::float3 v : {qls::float3(1.0f, 1.0f, 1.0f), qls::float3(0.7f, 0.3f, 0.1f)}) {
        qls::float3 back = qls::mul(u.zoneSkin, qls::mul(u.whiteBalance, v));
        EXPECT_NEAR(back.x, v.x, 1e-5f);
        EXPECT_NEAR(back.y, v.y, 1e-5f);
        EXPECT_NEAR(back.z, v.z, 1e-5f);
    }
    // Half the shield goes half the way in matrix terms.
    apply(style, scene, {{"skinTone.shield", 50}});
    qls::PipelineUniforms half = buildUniforms(style, scene);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // The half shield is the element-wise mean of the full-shield matrix and the identity,
            // not a half-strength inverse.
            EXPECT_NEAR(half.zoneSkin[c][r], 0.5f * (u.zoneSkin[c][r] + (c == r ? 1.0f : 0.0f)), 1e-6f);
        }
    }
}

// The kernels skip the white balance only when its matrix is exactly the identity, so a neutral balance
// carries no rounding residue: a zone with only exposure is that exposure on the diagonal alone.
TEST(PipelineUniforms, NeutralWhiteBalanceIsTheExactIdentity) {
    Style style;
    SceneCorrection scene;
    apply(style, scene, {{"contrast", 20}, {"zones.skin.exposure", 100}, {"zones.rest.temperature", 30}});
    const qls::PipelineUniforms u = buildUniforms(style, scene);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // Indexed [column][row], and compared for exact equality, not within a tolerance.
            EXPECT_EQ(u.whiteBalance[c][r], c == r ? 1.0f : 0.0f) << c << r;
            EXPECT_EQ(u.zoneSkin[c][r], c == r ? 2.0f : 0.0f) << c << r;
        }
    }
    // The rest zone's temperature of 30 must still move its own matrix, so the exactness above
    // does not come from the zones being ignored.
    EXPECT_NE(u.zoneRest[0][0], 1.0f);
    EXPECT_TRUE(qls::stagesThreeFourKeepInput(u));
    // A tint of 1, the smallest scene change, must already break the exact identity.
    apply(style, scene, {{"tint", 1}});
    EXPECT_FALSE(qls::stagesThreeFourKeepInput(buildUniforms(style, scene)));
}

TEST(PipelineUniforms, WarmSceneBalanceMakesWhiteRedderThanBlue) {
    Style style;
    SceneCorrection scene;
    // The scene is set directly rather than through apply, and is read back by multiplying white
    // through the balance matrix.
    scene.temperature = 100;
    qls::float3 white = qls::mul(buildUniforms(style, scene).whiteBalance, qls::float3(1.0f));
    EXPECT_GT(white.x, white.z);
}

TEST(PipelineUniforms, LutAmountFollowsTheSection) {
    Style style;
    EXPECT_EQ(buildUniforms(style, {}).lutAmount, 0.0f);
    // A section with amount 40 gives lutAmount 0.4 and clears flags; an amount of 0 keeps the
    // identity.
    style.lut = qlet::style::StyleLut{"Teal Hour.cube", 40, ""};
    qls::PipelineUniforms u = buildUniforms(style, {});
    EXPECT_FLOAT_EQ(u.lutAmount, 0.4f);
    EXPECT_EQ(u.flags, 0);
    style.lut->amount = 0;
    EXPECT_EQ(buildUniforms(style, {}).flags, qls::kPipelineIdentity);
    // Dropping the section drops the amount, whatever it held.
    style.lut->amount = 100;
    // Removing the optional section zeroes lutAmount even though the amount left in it was 100.
    style.lut.reset();
    EXPECT_EQ(buildUniforms(style, {}).lutAmount, 0.0f);
}

struct HueShiftCase {
    int channel;
    double atMinus100;
    double atPlus100;
};
// Prints the case by its channel name from kChannelNames.
void PrintTo(const HueShiftCase& c, std::ostream* os) {
    *os << qlet::style::kChannelNames[static_cast<std::size_t>(c.channel)];
}

class HslHueShift : public ::testing::TestWithParam<HueShiftCase> {};

// Half-way to the neighbouring centre on each side, wrapping from magenta to red.
TEST_P(HslHueShift, HalfWayToTheNeighbour) {
    const HueShiftCase& c = GetParam();
    EXPECT_FLOAT_EQ(hslHueShiftDegrees(c.channel, -100), static_cast<float>(c.atMinus100));
    EXPECT_FLOAT_EQ(hslHueShiftDegrees(c.channel, 100), static_cast<float>(c.atPlus100));
    // +50 is exactly half of +100, 250 is held at the +100 value, -1000 at the -100 value, and 0
    // gives exactly 0.
    EXPECT_FLOAT_EQ(hslHueShiftDegrees(c.channel, 50), static_cast<float>(c.atPlus100 / 2));
    EXPECT_EQ(hslHueShiftDegrees(c.channel, 0), 0.0f);
    EXPECT_FLOAT_EQ(hslHueShiftDegrees(c.channel, 250), static_cast<float>(c.atPlus100));
    EXPECT_FLOAT_EQ(hslHueShiftDegrees(c.channel, -1000), static_cast<float>(c.atMinus100));
}

// Each channel's +100 shift equals the next channel's -100 shift in size, with channel 7 wrapping
// to channel 0 at 30.5. Doubling them gives the gaps between neighbouring centres: 24, 57, 32, 53,
// 69, 30, 34 and 61 degrees, which total 360.
INSTANTIATE_TEST_SUITE_P(Channels, HslHueShift,
                         ::testing::Values(HueShiftCase{0, -30.5, 12}, HueShiftCase{1, -12, 28.5},
                                           HueShiftCase{2, -28.5, 16}, HueShiftCase{3, -16, 26.5},
                                           HueShiftCase{4, -26.5, 34.5}, HueShiftCase{5, -34.5, 15},
                                           HueShiftCase{6, -15, 17}, HueShiftCase{7, -17, 30.5}));

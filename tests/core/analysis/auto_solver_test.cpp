// The automatic-correction solver on made-up scenes whose colours and expected proposals come from
// auto_golden.py (Oklab and the sliders' white balance in double precision).
#include "core/analysis/auto_solver.h"
#include "core/analysis/auto_summary.h"
#include "core/colorscience/colorscience.h"
#include "qls_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace qlet::analysis {
namespace {

// Whether every part of `message` and of the messages in it is a message, a list of messages or a
// plain number: no word of the summary reaches the interface as a part it shows untranslated.
bool onlyMessagesAndNumbers(const tavrilo::text::Message& message) {
    using Kind = tavrilo::text::Argument::Kind;
    static const std::regex plainNumber("[+-]?[0-9]+(\\.[0-9]+)?");
    for (const tavrilo::text::Argument& part : message.arguments()) {
        if (part.kind == Kind::Number && !std::regex_match(part.text, plainNumber)) return false;
        if (part.kind != Kind::Number && part.kind != Kind::Message && part.kind != Kind::List) return false;
        for (const tavrilo::text::Message& inner : part.messages)
            if (!onlyMessagesAndNumbers(inner)) return false;
    }
    return true;
}

struct Patch {
    qls::float3 rgb;
    float skin;
    int count;
};

AutoFrame frameOf(std::initializer_list<Patch> patches) {
    AutoFrame frame;
    for (const Patch& p : patches)
        frame.insert(frame.end(), std::size_t(p.count), AutoSample{p.rgb, p.skin});
    return frame;
}

AutoFrames repeated(const AutoFrame& frame, int count) { return AutoFrames(std::size_t(count), frame); }

qls::float3 grey(float v) { return qls::float3(v, v, v); }

// Colours from auto_golden.py.
const qls::float3 kCastGrey{0.194257485f, 0.196406756f, 0.251524806f}; // grey 0.2 that (40, -25) corrects
const qls::float3 kGreen{0.05f, 0.4f, 0.05f};                          // saturated, never neutral
const qls::float3 kDarkTintStrong{0.062178060f, 0.017368223f, 0.000093853f}; // L 0.3, C 0.07
const qls::float3 kDarkTintWeak{0.036271763f, 0.024763996f, 0.017482885f};   // L 0.3, C 0.02
const qls::float3 kRedEdge{0.6f, 0.0f, 0.0f};                                // on the gamut's edge
const qls::float3 kRed925{0.561068715f, 0.013173988f, 0.007568322f};         // 92.5% of the largest chroma

double chroma(const colorscience::Vec3& c) {
    const qls::float3 lab = qls::linearToOklab(qls::float3(float(c[0]), float(c[1]), float(c[2])));
    return std::hypot(double(lab.y), double(lab.z));
}

TEST(AutoWhiteBalance, ATintedGreyCardComesBackToGreyWithFourFifthsOfTheSliders) {
    const AutoResult result = solveAuto(repeated(frameOf({{kCastGrey, 0, 400}, {kGreen, 0, 600}}), 5));
    ASSERT_TRUE(result.temperature && result.tint);
    EXPECT_EQ(*result.temperature, 32); // 0.8 · 40
    EXPECT_EQ(*result.tint, -20);       // 0.8 · -25
    EXPECT_DOUBLE_EQ(result.neutralShare, 0.4);
    EXPECT_FALSE(result.tintBySkin);
    EXPECT_EQ(result.variantAxis, 0);
    // The full sliders leave the card grey; the proposal keeps a fifth of the cast (0.0225 → 0.0046).
    const colorscience::Vec3 card{kCastGrey.x, kCastGrey.y, kCastGrey.z};
    EXPECT_EQ(solveWhiteBalance(card).temperature, 40);
    EXPECT_EQ(solveWhiteBalance(card).tint, -25);
    EXPECT_LT(chroma(colorscience::whiteBalanceMatrix({40, -25}) * card), 1e-4);
    EXPECT_NEAR(chroma(colorscience::whiteBalanceMatrix({32, -20}) * card), 0.00458, 0.0002);
}

struct GreyCase {
    const char* name;
    AutoFrame frame;
    bool estimate;
    double share; // of the last pass run
};
void PrintTo(const GreyCase& c, std::ostream* os) { *os << c.name; }

class AutoGrey : public ::testing::TestWithParam<GreyCase> {};

TEST_P(AutoGrey, EstimatesOnlyFramesWithEnoughPlausibleNeutrals) {
    const GreyCase& c = GetParam();
    const IlluminantEstimate estimate = estimateIlluminant(c.frame);
    EXPECT_EQ(estimate.grey.has_value(), c.estimate);
    EXPECT_NEAR(estimate.share, c.share, 1e-12);
    // A single frame is the whole scene: the white balance follows its estimate.
    EXPECT_EQ(solveAuto({c.frame}).temperature.has_value(), c.estimate);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, AutoGrey,
    ::testing::Values(
        // 2% near-neutral in the first pass: no estimate.
        GreyCase{"few_neutrals", frameOf({{grey(0.2f), 0, 20}, {kGreen, 0, 980}}), false, 0.02},
        GreyCase{"enough_neutrals", frameOf({{grey(0.2f), 0, 30}, {kGreen, 0, 970}}), true, 0.03},
        // Skin never counts as neutral.
        GreyCase{"neutral_skin", frameOf({{grey(0.2f), 1, 500}, {kGreen, 0, 500}}), false, 0.0},
        // Neutral enough where it is dark, but at luminance 0.5 the estimate's chroma is 0.188.
        GreyCase{"implausible", frameOf({{kDarkTintStrong, 0, 500}, {kGreen, 0, 500}}), false, 0.5},
        GreyCase{"plausible", frameOf({{kDarkTintWeak, 0, 500}, {kGreen, 0, 500}}), true, 0.5},
        // Grey plus tints of chroma 0.05 either side: 4% pass the first two limits, 2% the third, and
        // the frame then has no estimate at all, not the second pass's.
        GreyCase{"fails_third_pass",
                 frameOf({{grey(0.216f), 0, 20},
                          {{0.200212308f, 0.096303513f, 0.122011313f}, 0, 10},
                          {{0.054328045f, 0.152399716f, 0.128027508f}, 0, 10},
                          {kGreen, 0, 960}}),
                 false, 0.02},
        GreyCase{"passes_third_pass",
                 frameOf({{grey(0.216f), 0, 20},
                          {{0.169570181f, 0.107941646f, 0.123202161f}, 0, 10},
                          {{0.082064346f, 0.141591516f, 0.126811815f}, 0, 10},
                          {kGreen, 0, 960}}),
                 true, 0.04}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutoWhiteBalance, NeedsAnEstimateFromAtLeastHalfTheFrames) {
    const AutoFrame card = frameOf({{kCastGrey, 0, 400}, {kGreen, 0, 600}});
    const AutoFrame colourful = frameOf({{kGreen, 0, 1000}});
    EXPECT_TRUE(solveAuto({card, colourful, card, colourful}).temperature);
    EXPECT_FALSE(solveAuto({card, colourful, colourful}).temperature);
    EXPECT_FALSE(solveAuto({card, colourful, colourful}).tint);
    // Frames without samples take no part.
    EXPECT_TRUE(solveAuto({card, {}, {}, {}}).temperature);
}

struct SkinCase {
    const char* name;
    qls::float3 skin; // Oklab L 0.6, C 0.08, hue 45° + offset
    int neutrals;     // grey samples among 1000; 300 are skin, the rest saturated green
    std::optional<std::int32_t> tint;
    bool tintBySkin;
    bool skinHueOff;
};
void PrintTo(const SkinCase& c, std::ostream* os) { *os << c.name; }

class AutoSkinTint : public ::testing::TestWithParam<SkinCase> {};

TEST_P(AutoSkinTint, MovesTheTintAsFarAsTheNeutralsLeaveToTheSkin) {
    const SkinCase& c = GetParam();
    const AutoFrame frame =
        frameOf({{grey(0.125f), 0, c.neutrals}, {c.skin, 1, 300}, {kGreen, 0, 700 - c.neutrals}});
    const AutoResult result = solveAuto(repeated(frame, 3));
    EXPECT_EQ(result.tint, c.tint);
    EXPECT_EQ(result.tintBySkin, c.tintBySkin);
    EXPECT_EQ(result.skinHueOff, c.skinHueOff);
    EXPECT_EQ(result.variantAxis, c.tintBySkin || c.skinHueOff ? 1 : 0);
}

const qls::float3 kSkin699{0.384020054f, 0.169786599f, 0.086038683f};
const qls::float3 kSkin701{0.383987536f, 0.169803068f, 0.086010401f};
const qls::float3 kSkin10{0.378891282f, 0.172330263f, 0.081956667f};
const qls::float3 kSkin20{0.358634029f, 0.181657443f, 0.070913627f};

INSTANTIATE_TEST_SUITE_P(Scenes, AutoSkinTint,
                         ::testing::Values(
                             // No neutrals: the skin alone decides, one tint step at a time.
                             SkinCase{"offset_6_99", kSkin699, 0, std::nullopt, false, false},
                             SkinCase{"offset_7_01", kSkin701, 0, 1, true, true},
                             // Neutrals at 12%: the scene's tint stands for offsets up to 14 degrees, and
                             // beyond only half of the skin's steps (25, held at 10) are taken.
                             SkinCase{"offset_10_many_neutrals", kSkin10, 120, 0, false, true},
                             SkinCase{"offset_20_many_neutrals", kSkin20, 120, 10, true, true},
                             // Neutrals at 3%: the skin's full 14 steps.
                             SkinCase{"offset_10_few_neutrals", kSkin10, 30, 14, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AutoSkinTint, FewerThan200SkinSamplesLeaveTheSkinOut) {
    const AutoResult result = solveAuto({frameOf({{kSkin20, 1, 199}, {kGreen, 0, 801}})});
    EXPECT_FALSE(result.tint);
    EXPECT_FALSE(result.skinHueOff);
    EXPECT_EQ(result.variantAxis, 0);
}

struct ExposureCase {
    const char* name;
    AutoFrame frame;
    std::int32_t exposure;
    bool byFace;
};
void PrintTo(const ExposureCase& c, std::ostream* os) { *os << c.name; }

class AutoExposure : public ::testing::TestWithParam<ExposureCase> {};

TEST_P(AutoExposure, BringsTheSceneOrTheFaceIntoRange) {
    const ExposureCase& c = GetParam();
    const AutoResult result = solveAuto(repeated(c.frame, 2));
    EXPECT_EQ(result.exposure, c.exposure);
    EXPECT_EQ(result.exposureByFace, c.byFace);
    EXPECT_NEAR(result.exposureStops * 50.0, double(c.exposure), 0.5);
}

const qls::float3 kFace{0.061412928f, 0.016782523f, 0.006219718f}; // L 0.3, hue 45°
const qls::float3 kDark{0.01071875f, 0.01071875f, 0.01071875f};    // L 0.35 / 2^(2/3): +2 stops

INSTANTIATE_TEST_SUITE_P(
    Scenes, AutoExposure,
    ::testing::Values(
        // The scene's median (0.5) needs nothing; the face at 0.3 asks 3·log2(0.35/0.3) = +0.67 stop.
        ExposureCase{"face", frameOf({{kFace, 1, 100}, {grey(0.125f), 0, 150}}), 33, true},
        ExposureCase{"dark_scene_held", frameOf({{kDark, 0, 1000}}), 75, false},
        // 5% at luminance 0.45 would clip above 1.12 stops: lowered from 1.5 to 1.1.
        ExposureCase{"dark_scene_clipping", frameOf({{kDark, 0, 950}, {grey(0.45f), 0, 50}}), 55, false},
        ExposureCase{"bright_scene", frameOf({{grey(0.343f), 0, 1000}}), -33, false},     // L 0.7
        ExposureCase{"scene_in_range", frameOf({{grey(0.091125f), 0, 1000}}), 0, false}), // L 0.45
    [](const auto& info) { return std::string(info.param.name); });

struct ToneCase {
    const char* name;
    AutoFrame frame;
    std::optional<std::int32_t> highlights, shadows, contrast;
};
void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }

class AutoTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(AutoTone, CutsClippedHighlightsLiftsCrushedShadowsAndAddsContrastToFlatScenes) {
    const ToneCase& c = GetParam();
    const AutoResult result = solveAuto(repeated(c.frame, 3));
    ASSERT_EQ(result.exposure, 0);
    EXPECT_EQ(result.highlights, c.highlights);
    EXPECT_EQ(result.shadows, c.shadows);
    EXPECT_EQ(result.contrast, c.contrast);
}

// Grey at L 0.5 with a second grey at L 0.3 for a spread of 0.2 (contrast +25, the cap).
AutoFrame clipping(int white) {
    return frameOf({{grey(0.125f), 0, 900 - white}, {grey(0.027f), 0, 100}, {grey(1.0f), 0, white}});
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, AutoTone,
    ::testing::Values(
        ToneCase{"one_percent_clipped", clipping(10), std::nullopt, std::nullopt, 25},
        ToneCase{"two_percent_clipped", clipping(20), -20, std::nullopt, 25},
        ToneCase{"three_and_a_half_percent_clipped", clipping(35), -50, std::nullopt, 25},
        // P1 = P5 = 0.01, P10 = 0.04: shadows (0.05 − 0.01)·600 = 24; spread 0.49: +1.
        ToneCase{"crushed_shadows",
                 frameOf({{grey(0.000001f), 0, 60}, {grey(0.000064f), 0, 60}, {grey(0.125f), 0, 880}}),
                 std::nullopt, 24, 1},
        // All dark samples at one level: nothing to lift them from.
        ToneCase{"flat_dark_tail", frameOf({{grey(0.000001f), 0, 120}, {grey(0.125f), 0, 880}}), std::nullopt,
                 std::nullopt, 1},
        // L 0.2 to 0.8: spread 0.6, no contrast.
        ToneCase{"wide_scene",
                 frameOf({{grey(0.008f), 0, 100}, {grey(0.125f), 0, 800}, {grey(0.512f), 0, 100}}),
                 std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct HslCase {
    const char* name;
    AutoFrame frame;
    std::optional<std::int32_t> red;
};
void PrintTo(const HslCase& c, std::ostream* os) { *os << c.name; }

class AutoHsl : public ::testing::TestWithParam<HslCase> {};

TEST_P(AutoHsl, MutesAChannelOnlyWhenItsColoursCrowdTheGamutEdge) {
    const HslCase& c = GetParam();
    const AutoResult result = solveAuto(repeated(c.frame, 3));
    EXPECT_EQ(result.hslSaturation[0], c.red);
    for (std::size_t k = 1; k < 8; ++k)
        EXPECT_FALSE(result.hslSaturation[k]) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, AutoHsl,
    ::testing::Values(
        HslCase{"red_jacket_at_the_edge", frameOf({{kRedEdge, 0, 50}, {grey(0.125f), 0, 950}}), -40},
        HslCase{"red_jacket_inside", frameOf({{kRed925, 0, 50}, {grey(0.125f), 0, 950}}), -20},
        // 1.5% of the frame: too small to matter.
        HslCase{"small_red_patch", frameOf({{kRedEdge, 0, 15}, {grey(0.125f), 0, 985}}), std::nullopt},
        // A red face is skin, not a jacket.
        HslCase{"red_skin", frameOf({{kRedEdge, 1, 50}, {grey(0.125f), 0, 950}}), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutoSolve, FramesWithoutSamplesProposeNothing) {
    const AutoResult result = solveAuto({{}, {}});
    EXPECT_FALSE(result.exposure);
    EXPECT_FALSE(result.temperature);
    EXPECT_EQ(result.variantAxis, 0);
    tavrilo::text::Message summary;
    EXPECT_TRUE(autoValuesForResult(result, 2, &summary).empty());
    EXPECT_EQ(summary.logText(), "Авто: баланс белого не менял: мало нейтральных цветов");
}

struct SummaryCase {
    const char* name;
    AutoResult result;
    std::size_t frames;
    std::map<std::string, std::int64_t> values;
    const char* summary;
    std::size_t parts; // of the summary's list
};
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

AutoResult resultWith(auto&& change) {
    AutoResult r;
    change(r);
    return r;
}

class AutoSummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(AutoSummary, SaysWhatTheValuesChange) {
    const SummaryCase& c = GetParam();
    tavrilo::text::Message summary;
    EXPECT_EQ(autoValuesForResult(c.result, c.frames, &summary), c.values);
    EXPECT_EQ(summary.logText(), c.summary);
    // One list of parts after the lead, each part a message of its own with numbers as its parts.
    EXPECT_STREQ(summary.context(), tavrilo::text::kEngineContext);
    ASSERT_EQ(summary.arguments().size(), 1u);
    EXPECT_EQ(summary.arguments()[0].kind, tavrilo::text::Argument::Kind::List);
    EXPECT_EQ(summary.arguments()[0].text, " · ");
    EXPECT_EQ(summary.arguments()[0].messages.size(), c.parts);
    EXPECT_TRUE(onlyMessagesAndNumbers(summary)) << summary;
}

INSTANTIATE_TEST_SUITE_P(
    Results, AutoSummary,
    ::testing::Values(
        SummaryCase{"no_frames",
                    resultWith([](AutoResult& r) { r.exposure = 10; }),
                    0,
                    {},
                    "Авто: нет кадров с камеры",
                    1},
        SummaryCase{
            "everything",
            resultWith([](AutoResult& r) {
                r.temperature = 12;
                r.tint = -3;
                r.tintBySkin = true;
                r.exposure = 33;
                r.exposureStops = 0.6672;
                r.exposureByFace = true;
                r.highlights = -20;
                r.shadows = 24;
                r.contrast = 0;
                r.hslSaturation[0] = -40;
                r.hslSaturation[1] = -13;
                r.hslSaturation[5] = -2;
            }),
            20,
            {{"temperature", 12},
             {"tint", -3},
             {"exposure", 33},
             {"highlights", -20},
             {"shadows", 24},
             {"contrast", 0},
             {"hsl.red.s", -40},
             {"hsl.orange.s", -13},
             {"hsl.blue.s", -2}},
            "Авто: баланс белого +12 / -3 (оттенок — по коже) · экспозиция +0.7 ст. (по лицу) · света -20 · "
            "тени +24 · контраст +0 · приглушены: красный, оранжевый, синий",
            6},
        SummaryCase{
            "tint_by_skin_only",
            resultWith([](AutoResult& r) {
                r.tint = 14;
                r.tintBySkin = true;
                r.exposure = -33;
                r.exposureStops = -0.6672;
            }),
            3,
            {{"tint", 14}, {"exposure", -33}},
            "Авто: оттенок +14 по коже; температуру не менял: мало нейтральных цветов · экспозиция -0.7 ст.",
            2},
        SummaryCase{"exposure_zero",
                    resultWith([](AutoResult& r) {
                        r.temperature = 0;
                        r.tint = 0;
                        r.exposure = 0;
                    }),
                    1,
                    {{"temperature", 0}, {"tint", 0}, {"exposure", 0}},
                    "Авто: баланс белого +0 / +0 · экспозиция +0.0 ст.",
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace qlet::analysis

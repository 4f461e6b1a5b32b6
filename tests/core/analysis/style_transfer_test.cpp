// Style transfer's solver: the tone fit on made-up percentiles, the statistics it fits to, and whole
// solves on small synthetic references and camera frames. Golden numbers come from
// style_transfer_golden.py beside this file.
#include "core/analysis/style_transfer.h"
#include "qls_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace qlet::analysis;
using qlet::style::HslChannel;

// ---- small builders ----

qls::float3 fromLch(double L, double chroma, double hueDegrees) {
    const double h = hueDegrees * std::numbers::pi / 180.0;
    return qls::oklabToLinear(
        qls::float3(float(L), float(chroma * std::cos(h)), float(chroma * std::sin(h))));
}

Pixel pixelLc(double L, double chroma) {
    Pixel p;
    p.L = L;
    p.chroma = chroma;
    p.use = true;
    return p;
}

// A colour appended `count` times.
struct Patch {
    double L;
    double chroma;
    double hue;
    int count;
};

std::vector<ReferenceSample> referenceOf(std::initializer_list<Patch> patches, bool face = false) {
    std::vector<ReferenceSample> samples;
    for (const Patch& p : patches)
        samples.insert(samples.end(), std::size_t(p.count),
                       ReferenceSample{fromLch(p.L, p.chroma, p.hue), face});
    return samples;
}

// One frame of not-skin samples (skin 0) from patches, repeated in `frameCount` frames.
AutoFrames framesOf(std::initializer_list<Patch> patches, int frameCount = 2) {
    AutoFrame frame;
    for (const Patch& p : patches)
        frame.insert(frame.end(), std::size_t(p.count), AutoSample{fromLch(p.L, p.chroma, p.hue), 0.0f});
    return AutoFrames(std::size_t(frameCount), frame);
}

// A grey ramp from L 0.1 to 0.9, so tone and neutral tints have something to work on.
void addGreys(std::vector<ReferenceSample>& samples, int count) {
    for (int i = 0; i < count; ++i)
        samples.push_back({fromLch(0.1 + 0.8 * i / (count - 1), 0.0, 0.0), false});
}

qlet::style::Style lookOf(const TransferResult& r) {
    qlet::style::Style s;
    const auto v = [&](const char* key) { return r.values.at(key); };
    s.contrast = v("contrast");
    s.highlights = v("highlights");
    s.shadows = v("shadows");
    s.blacks = v("blacks");
    s.saturation = v("saturation");
    s.density = v("density");
    return s;
}

std::vector<CameraSample> cameraOf(const AutoFrames& frames) {
    std::vector<CameraSample> samples;
    for (const AutoFrame& f : frames)
        for (const AutoSample& s : f)
            samples.push_back({s.rgb, s.skin < 0.3f});
    return samples;
}

std::vector<Pixel> pixelsOf(const std::vector<ReferenceSample>& reference) {
    std::vector<Pixel> pixels;
    for (const ReferenceSample& s : reference)
        pixels.push_back(analysePixel(s.rgb, !s.face));
    return pixels;
}

// ---- the tone model and its fit ----

struct ModelCase {
    Tone tone;
    double luminance;
    double lightness;
};

class ToneModelCases : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ToneModelCases, GivesTheGradeOnAGrey) {
    EXPECT_NEAR(toneModel(GetParam().tone, GetParam().luminance), GetParam().lightness, 1e-9);
}

// Tone fields in the order contrast, shadows, highlights, blacks.
INSTANTIATE_TEST_SUITE_P(Sliders, ToneModelCases,
                         ::testing::Values(ModelCase{{0, 0, 0, 0}, 0.18, 0.564621617329},
                                           ModelCase{{50, 0, 0, 0}, 0.05, 0.333780732226},
                                           ModelCase{{0, 40, 0, 0}, 0.01, 0.236303778515},
                                           ModelCase{{0, 0, 60, 0}, 0.5, 0.843959854233},
                                           ModelCase{{0, 0, -60, 0}, 0.9, 0.945770622414},
                                           ModelCase{{0, 0, 0, 50}, 0.02, 0.300584091193},
                                           ModelCase{{0, 0, 0, -50}, 0.001, 0.1},
                                           ModelCase{{0, 0, 0, 0}, 0.0, 0.01}));

struct FitCase {
    std::array<double, 5> reference;
    Tone expected;
};

class ToneFitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(ToneFitCases, FindsTheSearchesBestTone) {
    const std::array<double, 5> camera = {0.004, 0.03, 0.16, 0.55, 0.85};
    EXPECT_EQ(fitTone(camera, GetParam().reference), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    MadeUpPercentiles, ToneFitCases,
    ::testing::Values(
        // Made by (20, 10, -30, 10): the fine step trades 2 of highlights for less regularisation.
        FitCase{{0.152356257996, 0.305048844403, 0.544709683077, 0.847441905082, 0.977579149216},
                {20, 10, -28, 10}},
        // Made by (24, -6, 12, 0): off the coarse grid, found by the fine search.
        FitCase{{0.137032378922, 0.289256838685, 0.541008472882, 0.863090090568, 1.014099851355},
                {24, -6, 12, 0}},
        // Made by contrast 90: every slider stays inside -60..60.
        FitCase{{0.089230977023, 0.236930329047, 0.533293202101, 0.970197386826, 1.198084982339},
                {60, -60, 60, 0}}));

// ---- statistics ----

TEST(StyleTransferStats, PercentileTakesTheLowerIndexAndZeroForNone) {
    std::vector<double> values = {5, 1, 4, 2, 3};
    EXPECT_EQ(percentile(values, 0.5), 3.0);
    EXPECT_EQ(percentile(values, 0.98), 4.0); // index ⌊4 · 0.98⌋ = 3
    EXPECT_EQ(percentile(values, 0.02), 1.0);
    std::vector<double> none;
    EXPECT_EQ(percentile(none, 0.5), 0.0);
}

TEST(StyleTransferStats, ColorStatsCountsUsableColouredPixelsOnly) {
    std::vector<Pixel> pixels;
    for (int i = 0; i < 25; ++i)
        pixels.push_back(pixelLc(0.3 + 0.01 * i, 0.03 + 0.005 * i));
    pixels.push_back(pixelLc(0.9, 0.02)); // too grey
    for (int i = 0; i < 5; ++i)
        pixels.push_back(pixelLc(0.5 + 0.02 * (i % 3), 0.2 - 0.004 * i));
    Pixel unused = pixelLc(0.1, 0.4);
    unused.use = false;
    pixels.push_back(unused);
    const ColorStats stats = colorStats(pixels);
    EXPECT_NEAR(stats.median, 0.1, 1e-12);
    EXPECT_NEAR(stats.slope, 1.390869622418, 1e-9);

    // Nineteen coloured pixels are too few.
    pixels.resize(19);
    EXPECT_EQ(colorStats(pixels).median, 0.0);
    EXPECT_EQ(colorStats(pixels).slope, 0.0);
}

struct HueCase {
    double hue;
    HslChannel channel;
};

class ChannelOfHue : public ::testing::TestWithParam<HueCase> {};

TEST_P(ChannelOfHue, TakesTheNearestCentreAndTheUpperFromTheMidpoint) {
    EXPECT_EQ(channelOfHue(GetParam().hue), GetParam().channel);
}

INSTANTIATE_TEST_SUITE_P(Borders, ChannelOfHue,
                         ::testing::Values(HueCase{0.0, HslChannel::Red}, HueCase{29.0, HslChannel::Red},
                                           HueCase{40.99, HslChannel::Red}, HueCase{41.0, HslChannel::Orange},
                                           HueCase{81.5, HslChannel::Yellow},
                                           HueCase{229.5, HslChannel::Blue},
                                           HueCase{358.49, HslChannel::Magenta},
                                           HueCase{358.5, HslChannel::Red}, HueCase{10.0, HslChannel::Red}));

// ---- whole solves ----

TEST(StyleTransferSolve, NoReferenceOrNoCameraSamplesGiveNoValues) {
    std::vector<ReferenceSample> reference;
    addGreys(reference, 50);
    EXPECT_TRUE(solveTransfer({}, framesOf({{0.5, 0.1, 30, 50}}), {}).values.empty());
    EXPECT_TRUE(solveTransfer(reference, AutoFrames{AutoFrame{}, AutoFrame{}}, {}).values.empty());
    const TransferResult r = solveTransfer(reference, framesOf({{0.5, 0.1, 30, 50}}), {});
    EXPECT_EQ(r.values.size(), 35u);
    EXPECT_EQ(r.values.count("hsl.magenta.l"), 1u);
}

// A reference more colourful than the camera, its lightness falling as chroma rises (as dense film
// colour does): saturation goes up and density moves the camera's slope to the reference's.
TEST(StyleTransferSolve, SaturationAndDensityMoveTowardsTheReference) {
    const AutoFrames frames = framesOf({{0.55, 0.06, 30, 40},
                                        {0.6, 0.08, 150, 40},
                                        {0.5, 0.1, 260, 40},
                                        {0.65, 0.05, 100, 40},
                                        {0.5, 0.0, 0, 40}});
    std::vector<ReferenceSample> reference = referenceOf(
        {{0.68, 0.05, 30, 40}, {0.6, 0.085, 150, 40}, {0.52, 0.11, 260, 40}, {0.44, 0.14, 100, 40}});
    addGreys(reference, 40);
    const TransferResult r = solveTransfer(reference, frames, {});

    const ColorStats target = colorStats(pixelsOf(reference));
    const std::vector<CameraSample> camera = cameraOf(frames);
    qlet::style::Style toned = lookOf(r);
    toned.saturation = 0;
    toned.density = 0;
    const ColorStats before = colorStats(renderLook(camera, toned));
    const ColorStats after = colorStats(renderLook(camera, lookOf(r)));
    EXPECT_GT(r.values.at("saturation"), 0);
    EXPECT_GT(r.values.at("density"), 0);
    EXPECT_LT(std::abs(after.median - target.median), 0.25 * std::abs(before.median - target.median));
    EXPECT_LT(std::abs(after.slope - target.slope), 0.5 * std::abs(before.slope - target.slope));
}

struct ToningCase {
    double hue;    // of the reference greys' tint
    double chroma; // its size
    std::int32_t expectedHue;
    std::int32_t expectedAmount;
};

class ToningFromTint : public ::testing::TestWithParam<ToningCase> {};

// Tinted greys in the shadows of a reference against a neutral camera; the highlights have no
// weight, so they keep the values of a new style.
TEST_P(ToningFromTint, GivesTheTintsAngleAndSize) {
    const ToningCase& c = GetParam();
    const std::vector<ReferenceSample> reference = referenceOf({{0.3, c.chroma, c.hue, 200}});
    const AutoFrames frames = framesOf({{0.3, 0, 0, 30}, {0.45, 0, 0, 30}, {0.7, 0, 0, 30}});
    const TransferResult r = solveTransfer(reference, frames, {});
    EXPECT_TRUE(r.toningFound);
    EXPECT_EQ(r.values.at("toning.shadowsHue"), c.expectedHue);
    EXPECT_NEAR(r.values.at("toning.shadowsAmount"), c.expectedAmount, 1);
    EXPECT_EQ(r.values.at("toning.highlightsHue"), 0);
    EXPECT_EQ(r.values.at("toning.highlightsAmount"), 0);
}

INSTANTIATE_TEST_SUITE_P(Tints, ToningFromTint,
                         ::testing::Values(ToningCase{90.4, 0.02, 90, 50},     // amount 0.02 / 0.04
                                           ToningCase{359.6, 0.02, 0, 50},     // rounds to 360: written 0
                                           ToningCase{40.0, 0.045, 40, 100})); // capped at 100

TEST(StyleTransferSolve, ToningNeedsTwoPercentNeutralsAndOnePercentZoneWeight) {
    const AutoFrames frames = framesOf({{0.5, 0.1, 30, 50}, {0.4, 0.0, 0, 20}});
    // 1.5% neutral pixels: not found.
    std::vector<ReferenceSample> few = referenceOf({{0.5, 0.12, 30, 985}, {0.5, 0.02, 90, 15}});
    TransferResult r = solveTransfer(few, frames, {});
    EXPECT_FALSE(r.toningFound);
    EXPECT_NE(transferSummary(r).logText().find("\nтонирование не найдено"), std::string::npos);
    // 3% neutral pixels at L 0.5: found, but each zone weighs 0.156 · 3% < 1% of the pixels.
    std::vector<ReferenceSample> light = referenceOf({{0.5, 0.12, 30, 970}, {0.5, 0.02, 90, 30}});
    r = solveTransfer(light, frames, {});
    EXPECT_TRUE(r.toningFound);
    EXPECT_EQ(r.values.at("toning.shadowsAmount"), 0);
    EXPECT_EQ(r.values.at("toning.highlightsAmount"), 0);
    EXPECT_NE(transferSummary(r).logText().find("\nтонирование: тени 0°/0, света 0°/0"), std::string::npos);
}

// The camera shows red, green and blue; the reference has a redder red and a bluer blue and no green.
TEST(StyleTransferSolve, MatchesSharedChannelsAndMutesWhatTheReferenceLacks) {
    const AutoFrames frames =
        framesOf({{0.55, 0.12, 35, 30}, {0.6, 0.12, 142, 30}, {0.45, 0.12, 250, 30}, {0.5, 0.0, 0, 30}});
    std::vector<ReferenceSample> reference =
        referenceOf({{0.55, 0.15, 22, 30}, {0.45, 0.09, 270, 30}, {0.5, 0.0, 0, 30}});
    const TransferResult r = solveTransfer(reference, frames, {});
    EXPECT_EQ(r.matched, (std::vector<HslChannel>{HslChannel::Red, HslChannel::Blue}));
    EXPECT_EQ(r.muted, (std::vector<HslChannel>{HslChannel::Green}));
    EXPECT_LT(r.values.at("hsl.red.h"), 0);  // towards lower hues
    EXPECT_GT(r.values.at("hsl.blue.h"), 0); // towards higher hues
    // The overall saturation follows the paler blue; the red, more colourful, gets more of its own.
    EXPECT_LT(r.values.at("saturation"), 0);
    EXPECT_GT(r.values.at("hsl.red.s"), 0);
    EXPECT_EQ(r.values.at("hsl.green.s"), -20);
    EXPECT_EQ(r.values.at("hsl.green.h"), 0);
    const std::string summary = transferSummary(r).logText();
    EXPECT_NE(summary.find("\nHSL по референсу: красный, синий"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\nприглушены (нет в референсе): зелёный"), std::string::npos) << summary;
}

TEST(StyleTransferSolve, BlackAndWhiteReferenceKeepsSaturationAndMutesTheCamerasColours) {
    std::vector<ReferenceSample> reference;
    addGreys(reference, 300);
    const AutoFrames frames =
        framesOf({{0.55, 0.12, 35, 30}, {0.6, 0.12, 142, 30}, {0.45, 0.12, 250, 30}, {0.5, 0.0, 0, 30}});
    const TransferResult r = solveTransfer(reference, frames, {});
    EXPECT_EQ(r.values.at("saturation"), 0);
    EXPECT_EQ(r.values.at("density"), 0);
    EXPECT_TRUE(r.matched.empty());
    EXPECT_EQ(r.muted, (std::vector<HslChannel>{HslChannel::Red, HslChannel::Green, HslChannel::Blue}));
    for (const char* channel : {"red", "green", "blue"})
        EXPECT_EQ(r.values.at(std::string("hsl.") + channel + ".s"), -20) << channel;
}

// A face's colour counts for the tone, never for colour: recolouring the face at the same lightness
// changes nothing, while making it brighter changes the tone.
TEST(StyleTransferSolve, FaceCountsForTonePercentilesOnly) {
    const AutoFrames frames =
        framesOf({{0.5, 0.08, 30, 40}, {0.6, 0.08, 150, 40}, {0.3, 0.0, 0, 40}, {0.8, 0.0, 0, 40}});
    const auto withFace = [](Patch face, bool marked) {
        std::vector<ReferenceSample> r = referenceOf({{0.55, 0.1, 32, 60}, {0.65, 0.06, 150, 60}});
        addGreys(r, 60);
        const std::vector<ReferenceSample> f = referenceOf({face}, marked);
        r.insert(r.end(), f.begin(), f.end());
        return r;
    };
    const TransferResult base = solveTransfer(withFace({0.6, 0.2, 40, 60}, true), frames, {});
    const TransferResult recoloured = solveTransfer(withFace({0.6, 0.03, 250, 60}, true), frames, {});
    const TransferResult brighter = solveTransfer(withFace({0.95, 0.2, 40, 60}, true), frames, {});
    const TransferResult unmarked = solveTransfer(withFace({0.6, 0.2, 40, 60}, false), frames, {});
    EXPECT_EQ(recoloured.values, base.values);
    EXPECT_EQ(recoloured.matched, base.matched);
    EXPECT_NE(Tone({brighter.values.at("contrast"), brighter.values.at("shadows"),
                    brighter.values.at("highlights"), brighter.values.at("blacks")}),
              Tone({base.values.at("contrast"), base.values.at("shadows"), base.values.at("highlights"),
                    base.values.at("blacks")}));
    EXPECT_NE(unmarked.values.at("saturation"), base.values.at("saturation"));
}

// ---- summary ----

struct SummaryCase {
    TransferResult result;
    std::string text;
};

class TransferSummaryCases : public ::testing::TestWithParam<SummaryCase> {};

// Each line a message of its own in a list joined by line breaks, whose channel names are messages
// too: the interface words every one of them.
TEST_P(TransferSummaryCases, ReadsLineByLine) {
    using tavrilo::text::Argument;
    const tavrilo::text::Message summary = transferSummary(GetParam().result);
    EXPECT_EQ(summary.logText(), GetParam().text);
    ASSERT_EQ(summary.arguments().size(), 1u);
    const Argument& lines = summary.arguments()[0];
    EXPECT_EQ(lines.kind, Argument::Kind::List);
    EXPECT_EQ(lines.text, "\n");
    std::size_t channels = 0;
    for (const tavrilo::text::Message& line : lines.messages) {
        EXPECT_EQ(line.logText().find('\n'), std::string::npos) << line;
        for (const Argument& part : line.arguments()) {
            EXPECT_NE(part.kind, Argument::Kind::Name) << line;
            if (part.kind == Argument::Kind::List) channels += part.messages.size();
        }
    }
    EXPECT_EQ(channels, GetParam().result.matched.size() + GetParam().result.muted.size());
}

TransferResult resultWith(bool toning, std::vector<HslChannel> matched, std::vector<HslChannel> muted) {
    TransferResult r;
    r.values = {{"contrast", 12},
                {"highlights", -8},
                {"shadows", 0},
                {"blacks", -4},
                {"saturation", 15},
                {"density", -60},
                {"toning.shadowsHue", 0},
                {"toning.shadowsAmount", 35},
                {"toning.highlightsHue", 215},
                {"toning.highlightsAmount", 7}};
    r.toningFound = toning;
    r.matched = std::move(matched);
    r.muted = std::move(muted);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TransferSummaryCases,
    ::testing::Values(SummaryCase{resultWith(false, {}, {}),
                                  "тон: контраст +12, света -8, тени +0, чёрные -4\n"
                                  "насыщенность +15, плотность -60\n"
                                  "тонирование не найдено"},
                      // The titles joined in the lists' order, which the solver fills in channel order.
                      SummaryCase{resultWith(true, {HslChannel::Red, HslChannel::Cyan, HslChannel::Magenta},
                                             {HslChannel::Orange, HslChannel::Purple}),
                                  "тон: контраст +12, света -8, тени +0, чёрные -4\n"
                                  "насыщенность +15, плотность -60\n"
                                  "тонирование: тени 0°/35, света 215°/7\n"
                                  "HSL по референсу: красный, бирюзовый, пурпурный\n"
                                  "приглушены (нет в референсе): оранжевый, фиолетовый"}));

} // namespace

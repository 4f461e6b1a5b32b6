/*
 * Fits a look to a reference image: slider values that make the camera's frames, after the current
 * scene correction, resemble the reference's tone and colour. Reference samples and a thinned set
 * of corrected camera samples become Oklab pixels. The look is then built in stages: tone,
 * saturation, density, toning and HSL. Each stage after tone renders the camera through the look
 * as built so far, so it measures what the earlier stages left. Reference faces and camera skin
 * are kept out of the colour statistics, and the result lists matched and muted channels for
 * transferSummary.
 */
#include "core/analysis/style_transfer.h"

#include "core/analysis/auto_summary.h"
#include "core/colorscience/colorscience.h"
#include "core/pipeline/uniforms.h"
#include "qls_pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

namespace qlet::analysis {

namespace {

constexpr std::size_t kCameraSampleTarget = 40000; // the camera is thinned to fewer than twice this
constexpr double kSkinBelow = 0.3;                 // a sample with less skin weight is usable
constexpr double kColorChroma = 0.03;              // colorStats counts chroma from here
constexpr std::size_t kColorMinPixels = 20;
constexpr double kNeutralChroma = 0.05;
constexpr double kChannelChroma = 0.04;
// A tiny penalty on the squared sliders that matters only between fits of nearly equal error,
// favouring smaller values.
constexpr double kToneRegularisation = 2e-8;
constexpr int kToneLimit = 60;
constexpr int kSaturationLimit = 50;
constexpr int kDensityLimit = 60;
constexpr int kHslLimit = 60;
constexpr std::int32_t kMutedSaturation = -20;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Nearest integer, halves away from zero.
std::int32_t nint(double v) { return std::int32_t(std::lround(v)); }

// Cubic smoothstep: 0 at or below e0, 1 at or above e1, and 0.5 at the midpoint.
double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Degrees of the direction (x, y) in [0, 360).
double angleOf(double x, double y) { return std::fmod(std::atan2(y, x) * kDegreesPerRadian + 360.0, 360.0); }

tavrilo::text::Argument signedNumber(std::int32_t v) {
    char text[16];
    // %+d puts a sign on zero too: "+0".
    std::snprintf(text, sizeof text, "%+d", int(v));
    return tavrilo::text::number(std::string(text));
}

std::string hslKey(int channel, const char* suffix) {
    return "hsl." + std::string(style::hslChannelName(style::HslChannel(channel))) + suffix;
}

} // namespace

Pixel analysePixel(qls::float3 rgb, bool use) {
    const qls::float3 lab = qls::linearToOklab(rgb);
    Pixel p;
    // The tone fit uses the linear Rec. 709 luminance, and the colour statistics use the Oklab
    // values, both from the same linear colour.
    p.luminance = double(qls::luminance709(rgb));
    p.L = double(lab.x);
    p.a = double(lab.y);
    p.b = double(lab.z);
    p.chroma = std::hypot(p.a, p.b);
    p.hue = angleOf(p.a, p.b);
    p.use = use;
    return p;
}

std::vector<Pixel> renderLook(std::span<const CameraSample> samples, const style::Style& look) {
    // The scene correction is left at its default because the camera samples already carry it from
    // solveTransfer.
    qls::PipelineUniforms u = pipeline::buildUniforms(look, style::SceneCorrection{});
    u.flags = 0; // a neutral look is rendered too, never passed through
    const qls::PixelEffects fx = qls::noEffects();
    const qls::float2 centre(0.5f, 0.5f);
    const qls::float2 unit(1.0f, 1.0f);
    std::vector<Pixel> pixels;
    pixels.reserve(samples.size());
    for (const CameraSample& s : samples) {
        const qls::float3 staged = qls::stagesThreeFour(s.rgb, centre, unit, u);
        // Each sample goes through stagesThreeFour and then processFromStage4, with the same fixed
        // position arguments and no pixel effects.
        pixels.push_back(analysePixel(qls::processFromStage4(s.rgb, staged, 0.0f, fx, u), s.use));
    }
    return pixels;
}

// Predicts lightness for a linear luminance under the four tone sliders, working in stops around
// grey 0.18. Contrast scales the stop distance by 2^(0.6c), and shadows add s stops, full below −4
// and faded out by −0.5. Positive highlights add up to h/2 stops between −0.5 and +2, while
// negative ones compress above a knee. The cube root then gives lightness, which blacks lift or
// crush. Example: all sliders at 0 and luminance 0.18 give x 0 and l ≈ 0.565.
double toneModel(const Tone& tone, double luminance) {
    const double c = tone.contrast / 100.0;
    const double s = tone.shadows / 100.0;
    const double h = tone.highlights / 100.0;
    const double b = tone.blacks / 100.0;
    const double x = std::log2(std::max(luminance, 1e-6) / 0.18);
    double x2 = x * std::exp2(0.6 * c) + s * (1.0 - smoothstep(-4.0, -0.5, x));
    if (h > 0.0) x2 += 0.5 * h * smoothstep(-0.5, 2.0, x);
    double y = 0.18 * std::exp2(x2);
    if (h < 0.0) {
        // With h = −1 the knee is 0.5, and values above it approach 1 without reaching it.
        const double knee = 1.0 + 0.5 * h;
        if (y > knee) y = knee + (1.0 - knee) * (1.0 - std::exp(-(y - knee) / (1.0 - knee)));
    }
    double l = std::cbrt(std::max(y, 0.0));
    // b = 1 lifts the floor to 0.08: l becomes 0.08 + 0.92 · l.
    if (b > 0.0) l = 0.08 * b + (1.0 - 0.08 * b) * l;
    // Negative blacks fade lightness to zero below 0.12 · |b|, so b = −1 ramps everything under
    // 0.12 down toward 0.
    if (b < 0.0) l = l * smoothstep(0.0, 2.0 * (-0.06 * b), l);
    return l;
}

// Grid search for the four tone sliders whose toneModel, applied to the camera's luminance
// percentiles, lands nearest the reference's lightness percentiles.
Tone fitTone(const std::array<double, 5>& camera, const std::array<double, 5>& reference) {
    const auto cost = [&](const Tone& t) {
        double sum = 0.0;
        for (std::size_t i = 0; i < camera.size(); ++i) {
            const double d = toneModel(t, camera[i]) - reference[i];
            sum += d * d;
        }
        const double c = t.contrast, s = t.shadows, h = t.highlights, b = t.blacks;
        return sum + kToneRegularisation * (c * c + s * s + h * h + b * b);
    };
    Tone best;
    double bestCost = cost(best);
    const auto search = [&](Tone centre, int radius, int step) {
        const auto inside = [](int v) { return v >= -kToneLimit && v <= kToneLimit; };
        for (int c = centre.contrast - radius; c <= centre.contrast + radius; c += step)
            for (int s = centre.shadows - radius; s <= centre.shadows + radius; s += step)
                for (int h = centre.highlights - radius; h <= centre.highlights + radius; h += step)
                    for (int b = centre.blacks - radius; b <= centre.blacks + radius; b += step) {
                        if (!inside(c) || !inside(s) || !inside(h) || !inside(b)) continue;
                        const Tone t{c, s, h, b};
                        const double value = cost(t);
                        if (value < bestCost) {
                            bestCost = value;
                            best = t;
                        }
                    }
    };
    // Coarse search over −60..60 in tens (13⁴ = 28561 tones), then ±10 in twos around the winner
    // (11⁴), skipping out-of-range values. Zero sliders stay unless something is strictly better.
    search(Tone{}, 60, 10);
    search(best, 10, 2);
    return best;
}

double percentile(std::vector<double>& values, double p) {
    // An empty list gives 0; otherwise the element at ⌊(n − 1) · p⌋, found by partially reordering
    // the values.
    if (values.empty()) return 0.0;
    const auto index = std::size_t(std::floor(double(values.size() - 1) * p));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(index), values.end());
    return values[index];
}

ColorStats colorStats(std::span<const Pixel> pixels) {
    std::vector<double> chromas;
    double sumC = 0, sumL = 0, sumCL = 0, sumC2 = 0;
    for (const Pixel& p : pixels) {
        if (!p.use || p.chroma < kColorChroma) continue;
        chromas.push_back(p.chroma);
        sumC += p.chroma;
        sumL += p.L;
        sumCL += p.chroma * p.L;
        sumC2 += p.chroma * p.chroma;
    }
    // Fewer than 20 coloured pixels give a default ColorStats; solveTransfer skips any stage whose
    // median is not positive.
    if (chromas.size() < kColorMinPixels) return {};
    const double n = double(chromas.size());
    ColorStats stats;
    stats.median = percentile(chromas, 0.5);
    const double meanC = sumC / n;
    const double denominator = sumC2 / n - meanC * meanC;
    // Least-squares slope of lightness on chroma, cov(C, L) / var(C); it keeps its default when
    // chroma barely varies.
    if (denominator > 1e-8) stats.slope = (sumCL / n - meanC * (sumL / n)) / denominator;
    return stats;
}

NeutralTints neutralTints(std::span<const Pixel> pixels) {
    NeutralTints tints;
    std::size_t counted = 0;
    for (const Pixel& p : pixels) {
        // A neutral pixel is usable, has chroma under 0.05 and lightness in [0.25, 0.99], and lies
        // within half the largest Rec. 709 chroma for its lightness and hue.
        if (!p.use || p.chroma >= kNeutralChroma || p.L < 0.25 || p.L > 0.99) continue;
        const double cmax = double(qls::maxChroma709(float(p.L), float(p.hue)));
        if (p.chroma > 0.5 * cmax) continue;
        // Shadow weight is 1 up to L 0.2 and 0 from 0.6, while highlight weight is 0 up to 0.4 and
        // 1 from 0.8, so mid-tones feed both.
        const double shadow = 1.0 - smoothstep(0.2, 0.6, p.L);
        const double highlight = smoothstep(0.4, 0.8, p.L);
        tints.shadows.a += shadow * p.a;
        tints.shadows.b += shadow * p.b;
        tints.shadows.weight += shadow;
        tints.highlights.a += highlight * p.a;
        tints.highlights.b += highlight * p.b;
        tints.highlights.weight += highlight;
        ++counted;
    }
    // The sums become weighted means of a and b; a zone with no weight is left undivided.
    for (ZoneTint* zone : {&tints.shadows, &tints.highlights})
        if (zone->weight > 0.0) {
            zone->a /= zone->weight;
            zone->b /= zone->weight;
        }
    // The share is over all pixels, usable or not.
    tints.share = pixels.empty() ? 0.0 : double(counted) / double(pixels.size());
    return tints;
}

style::HslChannel channelOfHue(double hue) {
    const float* centres = qls::kHslCenters;
    // Defaults to the wrap segment from the last centre to the first plus 360. Hues below the
    // first centre are shifted into it, and hues at or above the last centre stay in it.
    int lower = style::kHslChannelCount - 1;
    double start = centres[7], end = centres[0] + 360.0;
    double h = hue < centres[0] ? hue + 360.0 : hue;
    for (int i = 0; i + 1 < style::kHslChannelCount; ++i)
        if (hue >= centres[i] && hue < centres[i + 1]) {
            lower = i;
            start = centres[i];
            end = centres[i + 1];
            h = hue;
        }
    // A hue at least halfway to the segment's upper centre picks the next channel, wrapping from
    // the last channel to the first.
    const int channel = (h - start) / (end - start) >= 0.5 ? (lower + 1) % style::kHslChannelCount : lower;
    return style::HslChannel(channel);
}

std::array<ChannelStats, style::kHslChannelCount> channelStats(std::span<const Pixel> pixels) {
    std::array<ChannelStats, style::kHslChannelCount> stats{};
    std::array<double, style::kHslChannelCount> sumChroma{}, sumL{};
    for (const Pixel& p : pixels) {
        if (!p.use || p.chroma < kChannelChroma) continue;
        const auto k = std::size_t(channelOfHue(p.hue));
        // Hues are summed as unit vectors, so a channel spanning 0°/360° still gets a meaningful
        // mean direction.
        const double radians = p.hue / kDegreesPerRadian;
        stats[k].sumCos += std::cos(radians);
        stats[k].sumSin += std::sin(radians);
        sumChroma[k] += p.chroma;
        sumL[k] += p.L;
        ++stats[k].count;
    }
    for (std::size_t k = 0; k < stats.size(); ++k) {
        // Shares are over all pixels; an empty channel keeps its default mean chroma and
        // lightness.
        if (!pixels.empty()) stats[k].share = double(stats[k].count) / double(pixels.size());
        if (stats[k].count > 0) {
            stats[k].meanChroma = sumChroma[k] / double(stats[k].count);
            stats[k].meanL = sumL[k] / double(stats[k].count);
        }
    }
    return stats;
}

TransferResult solveTransfer(std::span<const ReferenceSample> reference, const AutoFrames& frames,
                             const style::SceneCorrection& correction) {
    TransferResult result;

    std::vector<Pixel> ref;
    ref.reserve(reference.size());
    // Reference faces are marked unusable for the colour statistics, though the tone fit still
    // reads every reference lightness.
    for (const ReferenceSample& s : reference)
        ref.push_back(analysePixel(s.rgb, !s.face));

    std::size_t total = 0;
    for (const AutoFrame& frame : frames)
        total += frame.size();
    // Keeps every stride-th sample across all frames: 100000 samples give stride 2 and 50000 kept,
    // and under 80000 every sample is kept.
    const std::size_t stride = std::max<std::size_t>(1, total / kCameraSampleTarget);
    // The camera gets the current scene white balance and exposure, where exposure 50 is one stop
    // (2 · 50 / 100).
    const qls::float3x3 balance = colorscience::toShaderMatrix(
        colorscience::whiteBalanceMatrix({float(correction.temperature), float(correction.tint)}));
    const float gain = std::exp2(2.0f * float(correction.exposure) / 100.0f);
    std::vector<CameraSample> camera;
    camera.reserve(total / stride + 1);
    std::size_t index = 0;
    for (const AutoFrame& frame : frames)
        for (const AutoSample& s : frame) {
            if (index++ % stride != 0) continue;
            // Camera samples with skin weight 0.3 or more are marked unusable, matching the
            // reference faces.
            camera.push_back({qls::mul(balance, s.rgb) * gain, s.skin < kSkinBelow});
        }
    // If either side is empty, the result is the default one with no values.
    if (ref.empty() || camera.empty()) return result;

    style::Style look;

    // Tone: five percentiles through the closed-form model, no rendering.
    {
        // Tone compares camera luminance rendered through the default look with reference
        // lightness, at the same percentiles.
        const std::vector<Pixel> rendered = renderLook(camera, look);
        std::vector<double> luminance, lightness;
        luminance.reserve(rendered.size());
        lightness.reserve(ref.size());
        for (const Pixel& p : rendered)
            luminance.push_back(p.luminance);
        for (const Pixel& p : ref)
            lightness.push_back(p.L);
        std::array<double, 5> cam{}, target{};
        for (std::size_t i = 0; i < kTonePercentiles.size(); ++i) {
            cam[i] = percentile(luminance, kTonePercentiles[i]);
            target[i] = percentile(lightness, kTonePercentiles[i]);
        }
        const Tone tone = fitTone(cam, target);
        look.contrast = tone.contrast;
        look.highlights = tone.highlights;
        look.shadows = tone.shadows;
        look.blacks = tone.blacks;
    }

    // Saturation.
    const ColorStats refColor = colorStats(ref);
    // Saturation is the ratio of median chroma, reference over camera after tone, as a percentage
    // change: 0.06 against 0.05 gives +20, limited to ±50.
    const double camChroma = colorStats(renderLook(camera, look)).median;
    if (refColor.median > 0.0 && camChroma > 0.0)
        look.saturation = nint(std::clamp((refColor.median / camChroma - 1.0) * 100.0,
                                          double(-kSaturationLimit), double(kSaturationLimit)));

    // Density: lightness falls faster with chroma as density rises.
    if (refColor.median > 0.0 && colorStats(renderLook(camera, look)).median > 0.0) {
        std::map<int, double> slopes;
        const auto slope = [&](int d) {
            if (const auto known = slopes.find(d); known != slopes.end()) return known->second;
            style::Style trial = look;
            trial.density = d;
            return slopes[d] = colorStats(renderLook(camera, trial)).slope;
        };
        const double target = refColor.slope;
        // A target beyond the slope at either limit takes that limit. Otherwise the loop keeps
        // slope(lo) above the target and slope(hi) at or below it, about seven renders, then picks
        // whichever end is nearer.
        if (target >= slope(-kDensityLimit)) {
            look.density = -kDensityLimit;
        } else if (target <= slope(kDensityLimit)) {
            look.density = kDensityLimit;
        } else {
            int lo = -kDensityLimit, hi = kDensityLimit;
            while (hi - lo > 1) {
                const int mid = (lo + hi) / 2;
                (slope(mid) > target ? lo : hi) = mid;
            }
            look.density = std::abs(slope(lo) - target) <= std::abs(slope(hi) - target) ? lo : hi;
        }
    }

    // Toning.
    const NeutralTints refTints = neutralTints(ref);
    // Toning counts as found once 2% of reference pixels are neutral, even if neither zone then
    // has enough weight to set a value.
    if (refTints.share >= 0.02) {
        result.toningFound = true;
        const NeutralTints camTints = neutralTints(renderLook(camera, look));
        // A zone needs reference weight of at least 1% of the reference sample count.
        const double limit = 0.01 * double(ref.size());
        const auto zone = [&](const ZoneTint& r, const ZoneTint& c, std::int32_t& hue, std::int32_t& amount) {
            if (r.weight < limit) return;
            const double da = r.a - (c.weight > 0.0 ? c.a : 0.0);
            const double db = r.b - (c.weight > 0.0 ? c.b : 0.0);
            // The amount scales the a/b gap from the camera's own tint: 0.01 gives 25, and 0.04 or
            // more gives 100. The hue is the gap's direction, and % 360 turns a rounded 360 into
            // 0.
            amount = nint(std::min(std::hypot(da, db) / 0.04 * 100.0, 100.0));
            hue = nint(angleOf(da, db)) % 360;
        };
        zone(refTints.shadows, camTints.shadows, look.toning.shadowsHue, look.toning.shadowsAmount);
        zone(refTints.highlights, camTints.highlights, look.toning.highlightsHue,
             look.toning.highlightsAmount);
    }

    // HSL, on the look with everything above.
    const auto refChannels = channelStats(ref);
    const auto camChannels = channelStats(renderLook(camera, look));
    for (int k = 0; k < style::kHslChannelCount; ++k) {
        const ChannelStats& r = refChannels[std::size_t(k)];
        const ChannelStats& c = camChannels[std::size_t(k)];
        style::HslAdjustment& hsl = look.hsl[std::size_t(k)];
        if (r.share >= 0.02 && c.share >= 0.02) {
            // Difference of the channels' mean directions, wrapped by remainder into [−180, 180].
            const double diff =
                std::remainder(angleOf(r.sumCos, r.sumSin) - angleOf(c.sumCos, c.sumSin), 360.0);
            // The unit is the pipeline's hue shift at slider ±100 in the difference's direction.
            // With 30° per 100, a 10° difference gives 33, limited to ±60.
            const double unit = diff >= 0.0 ? double(pipeline::hslHueShiftDegrees(k, 100))
                                            : -double(pipeline::hslHueShiftDegrees(k, -100));
            hsl.hue = nint(std::clamp(diff / unit * 100.0, double(-kHslLimit), double(kHslLimit)));
            if (c.meanChroma > 0.0)
                hsl.saturation = nint(std::clamp((r.meanChroma / c.meanChroma - 1.0) * 100.0,
                                                 double(-kHslLimit), double(kHslLimit)));
            result.matched.push_back(style::HslChannel(k));
        } else if (r.share < 0.005 && c.share >= 0.02) {
            hsl.saturation = kMutedSaturation;
            result.muted.push_back(style::HslChannel(k));
        }
    }

    // Every look key is written, including those the fit left at their defaults, such as HSL
    // lightness and toning balance.
    auto& v = result.values;
    v["contrast"] = look.contrast;
    v["highlights"] = look.highlights;
    v["shadows"] = look.shadows;
    v["blacks"] = look.blacks;
    v["saturation"] = look.saturation;
    v["density"] = look.density;
    v["toning.shadowsHue"] = look.toning.shadowsHue;
    v["toning.shadowsAmount"] = look.toning.shadowsAmount;
    v["toning.highlightsHue"] = look.toning.highlightsHue;
    v["toning.highlightsAmount"] = look.toning.highlightsAmount;
    v["toning.balance"] = look.toning.balance;
    for (int k = 0; k < style::kHslChannelCount; ++k) {
        const style::HslAdjustment& hsl = look.hsl[std::size_t(k)];
        v[hslKey(k, ".h")] = hsl.hue;
        v[hslKey(k, ".s")] = hsl.saturation;
        v[hslKey(k, ".l")] = hsl.lightness;
    }
    return result;
}

tavrilo::text::Message transferSummary(const TransferResult& result) {
    using tavrilo::text::Message;
    using tavrilo::text::number;
    const auto value = [&](const char* key) {
        const auto found = result.values.find(key);
        // Missing keys print as 0.
        return found == result.values.end() ? 0 : found->second;
    };
    std::vector<Message> lines;
    lines.push_back(
        Message::engine(QT_TRANSLATE_NOOP("Engine", "тон: контраст %1, света %2, тени %3, чёрные %4"),
                        signedNumber(value("contrast")), signedNumber(value("highlights")),
                        signedNumber(value("shadows")), signedNumber(value("blacks"))));
    lines.push_back(Message::engine(QT_TRANSLATE_NOOP("Engine", "насыщенность %1, плотность %2"),
                                    signedNumber(value("saturation")), signedNumber(value("density"))));
    if (result.toningFound)
        lines.push_back(
            Message::engine(QT_TRANSLATE_NOOP("Engine", "тонирование: тени %1°/%2, света %3°/%4"),
                            number(value("toning.shadowsHue")), number(value("toning.shadowsAmount")),
                            number(value("toning.highlightsHue")), number(value("toning.highlightsAmount"))));
    else
        lines.push_back(Message::engine(QT_TRANSLATE_NOOP("Engine", "тонирование не найдено")));
    if (!result.matched.empty())
        lines.push_back(Message::engine(QT_TRANSLATE_NOOP("Engine", "HSL по референсу: %1"),
                                        channelTitles(result.matched)));
    if (!result.muted.empty())
        lines.push_back(Message::engine(QT_TRANSLATE_NOOP("Engine", "приглушены (нет в референсе): %1"),
                                        channelTitles(result.muted)));
    // One line each: a message of nothing but its lines, which no language words differently.
    return Message::engine("%1", tavrilo::text::list(std::move(lines), "\n"));
}

} // namespace qlet::analysis

/*
 * Proposes scene and look sliders from sampled camera frames, in the numbered steps of solveAuto.
 * The near-neutral, non-skin samples of each frame give a grey through the three narrowing passes
 * of estimateIlluminant. The median grey sets the white balance through a grid search over slider
 * pairs, and enough skin can then move the tint. Exposure, tone, clipping and per-channel
 * saturation are then measured on colours corrected with that white balance and the rounded
 * exposure. One WhiteBalanceTable per solve caches matrices for every search, and per-frame
 * figures are combined by medians.
 */
#include "core/analysis/auto_solver.h"

#include "core/colorscience/colorscience.h"
#include "qls_color.h"
#include "qls_gamut.h"
#include "qls_pipeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace qlet::analysis {

namespace {

using Vec3 = std::array<double, 3>;
using colorscience::Mat3;

// Skin-weight thresholds: samples at or above kNotSkin are kept out of the neutral and saturation
// statistics, while only those at or above kSkin count as skin, so weights in between belong to
// neither.
constexpr float kNotSkin = 0.3f; // below: outside the skin
constexpr float kSkin = 0.5f;    // at or above: skin
// Reference hue of skin in Oklab degrees, and how far the median skin hue may stray from it before
// the tint is moved.
constexpr double kSkinHue = 45.0;
constexpr double kSkinHueTolerance = 7.0;

Vec3 rgbOf(const AutoSample& s) { return {double(s.rgb.x), double(s.rgb.y), double(s.rgb.z)}; }

// Rec. 709 luminance of linear RGB, used to normalise greys and for the 0.98 clipping test.
double luminance(const Vec3& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

Vec3 times(const Mat3& m, const Vec3& v) { return m * v; }

Vec3 scaled(const Vec3& v, double k) { return {v[0] * k, v[1] * k, v[2] * k}; }

qls::float3 oklabOf(const Vec3& c) {
    return qls::linearToOklab(qls::float3(float(c[0]), float(c[1]), float(c[2])));
}

double chromaOf(const qls::float3& lab) { return std::sqrt(double(lab.y) * lab.y + double(lab.z) * lab.z); }

// Degrees in [0, 360).
double hueOf(const qls::float3& lab) {
    double h = std::atan2(double(lab.z), double(lab.y)) * (180.0 / std::numbers::pi);
    if (h < 0.0) h += 360.0;
    return h;
}

// The chroma of a colour brought to luminance 0.5; huge when it has no luminance.
double chromaAtHalf(const Vec3& c) {
    // Scaling first makes chroma comparable across brightness, so a dim and a bright colour with
    // the same cast give the same value.
    const double y = luminance(c);
    // 1e9 loses every comparison in solveWhiteBalance, so a colour with no luminance is never the
    // best.
    if (y <= 0.0) return 1e9;
    return chromaOf(oklabOf(scaled(c, 0.5 / y)));
}

std::int32_t nint(double x) { return std::int32_t(std::round(x)); }

// The element at index ⌊(n − 1) · p⌋ in ascending order; NaN for an empty list. Reorders `values`.
double percentile(std::vector<double>& values, double p) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    // Example: five values with p = 0.5 give index ⌊4 · 0.5⌋ = 2, the true median, and four values
    // give index 1, the lower of the two middle ones.
    const auto k = std::ptrdiff_t(std::floor(double(values.size() - 1) * p));
    std::nth_element(values.begin(), values.begin() + k, values.end());
    return values[std::size_t(k)];
}

double median(std::vector<double>& values) { return percentile(values, 0.5); }

// White-balance matrices of whole slider values, made once per solve: the searches ask for the
// same ones over and over.
class WhiteBalanceTable {
public:
    // Pairs outside ±100 are rebuilt into spare_ on each call, so a reference to one stays valid
    // only until the next out-of-range call. References to in-range matrices last as long as the
    // table, since the vectors never resize.
    const Mat3& operator()(int temperature, int tint) {
        if (std::abs(temperature) > 100 || std::abs(tint) > 100) {
            spare_ = make(temperature, tint);
            return spare_;
        }
        // Row-major over 201 × 201: (−100, −100) is 0 and (100, 100) is 200 · 201 + 200 = 40400,
        // the last element.
        const std::size_t i = std::size_t(temperature + 100) * 201 + std::size_t(tint + 100);
        // Built on first request, so a solve pays only for the pairs its searches visit.
        if (!made_[i]) {
            matrices_[i] = make(temperature, tint);
            made_[i] = true;
        }
        return matrices_[i];
    }

private:
    static Mat3 make(int temperature, int tint) {
        return colorscience::whiteBalanceMatrix({float(temperature), float(tint)});
    }
    std::vector<Mat3> matrices_ = std::vector<Mat3>(201 * 201);
    std::vector<bool> made_ = std::vector<bool>(201 * 201, false);
    Mat3 spare_;
};

WhiteBalanceSolution solveWhiteBalance(const Vec3& colour, WhiteBalanceTable& wb) {
    // Starting from the uncorrected chroma, a pair replaces the result only when it is strictly
    // better; if none is, zero sliders are returned.
    double best = chromaAtHalf(colour);
    WhiteBalanceSolution sliders;
    const auto scan = [&](int t0, int t1, int n0, int n1, int step) {
        for (int T = t0; T <= t1; T += step)
            for (int t = n0; t <= n1; t += step) {
                const double c = chromaAtHalf(times(wb(T, t), colour));
                if (c < best) { // the first pair in scan order wins a tie
                    best = c;
                    sliders = {T, t};
                }
            }
    };
    // Coarse pass: 21 × 21 pairs in steps of 10 across the whole range.
    scan(-100, 100, -100, 100, 10);
    const WhiteBalanceSolution coarse = sliders;
    // Fine pass: every whole pair within ±10 of the coarse winner, clamped to the range. It keeps
    // the coarse best, so it can only improve on it.
    scan(std::max(coarse.temperature - 10, -100), std::min(coarse.temperature + 10, 100),
         std::max(coarse.tint - 10, -100), std::min(coarse.tint + 10, 100), 1);
    return sliders;
}

// Mean of the values left when ⌊n/10⌋ are dropped at each end. Reorders `values`.
double trimmedMean(std::vector<double>& values) {
    const std::size_t n = values.size();
    // Example: 25 values drop 2 at each end and average the middle 21; under 10 values nothing is
    // dropped, giving the plain mean.
    const std::size_t drop = n / 10;
    double sum = 0;
    if (drop > 0) {
        // The first partition moves the drop smallest values to the front. The second, on the
        // rest, moves the drop largest to the back, leaving the kept values in [drop, n − drop) in
        // some order.
        std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(drop), values.end());
        std::nth_element(values.begin() + std::ptrdiff_t(drop), values.begin() + std::ptrdiff_t(n - drop),
                         values.end());
    }
    for (std::size_t i = drop; i < n - drop; ++i)
        sum += values[i];
    return sum / double(n - 2 * drop);
}

IlluminantEstimate estimateIlluminant(const AutoFrame& frame, WhiteBalanceTable& wb) {
    IlluminantEstimate result;
    if (frame.empty()) return result;
    // Each pass judges neutrality after the white balance found by the pass before, with a tighter
    // chroma limit.
    constexpr double kLimits[] = {0.08, 0.06, 0.04};
    Mat3 pass = colorscience::identity();
    std::vector<Vec3> candidates;
    std::vector<double> channel;
    std::vector<std::pair<double, std::size_t>> bright;
    for (int p = 0; p < 3; ++p) {
        candidates.clear();
        for (const AutoSample& s : frame) {
            if (s.skin >= kNotSkin) continue;
            const Vec3 raw = rgbOf(s);
            // Neutrality is judged on the balanced colour, but the raw colour is kept, so the grey
            // stays in the camera's own colours for the next solve and the caller.
            const qls::float3 lab = oklabOf(times(pass, raw));
            if (chromaOf(lab) < kLimits[p] && lab.x > 0.2f && lab.x < 0.95f) candidates.push_back(raw);
        }
        // Overwritten on each pass, so the reported share is that of the last pass run, including
        // a failing one.
        result.share = double(candidates.size()) / double(frame.size());
        if (result.share < 0.03) {
            // The second pass keeps the first pass's grey; the first and third end with none.
            if (p != 1) result.grey.reset();
            return result;
        }
        const std::size_t n = candidates.size();
        Vec3 trimmed{};
        for (int c = 0; c < 3; ++c) {
            channel.clear();
            for (const Vec3& v : candidates)
                channel.push_back(v[std::size_t(c)]);
            trimmed[std::size_t(c)] = trimmedMean(channel);
        }
        // The brightest 2% of candidates, at least one: 120 candidates give 2, and 40 give 1.
        const std::size_t brightest = std::max<std::size_t>(1, n / 50);
        bright.clear();
        for (std::size_t i = 0; i < n; ++i)
            bright.emplace_back(luminance(candidates[i]), i);
        // Descending comparator: afterwards the first `brightest` entries hold the largest
        // luminances, in no particular order.
        std::nth_element(bright.begin(), bright.begin() + std::ptrdiff_t(brightest - 1), bright.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        Vec3 top{};
        for (std::size_t i = 0; i < brightest; ++i)
            for (std::size_t c = 0; c < 3; ++c)
                top[c] += candidates[bright[i].second][c];
        top = scaled(top, 1.0 / double(brightest));
        // Both estimates are normalised to luminance 1 before averaging, so the grey carries the
        // cast but not the scene's brightness.
        if (const double y = luminance(trimmed); y > 0.0) trimmed = scaled(trimmed, 1.0 / y);
        if (const double y = luminance(top); y > 0.0) top = scaled(top, 1.0 / y);
        const Vec3 grey{(trimmed[0] + top[0]) / 2, (trimmed[1] + top[1]) / 2, (trimmed[2] + top[2]) / 2};
        // A grey still too coloured at luminance 0.5 leaves the frame with no grey at all,
        // discarding the earlier passes' grey too.
        if (luminance(grey) <= 0.0 || chromaAtHalf(grey) > 0.09) {
            result.grey.reset();
            return result;
        }
        const WhiteBalanceSolution sliders = solveWhiteBalance(grey, wb);
        // The next pass tests neutrality under this balance.
        pass = wb(sliders.temperature, sliders.tint);
        result.grey = grey;
    }
    return result;
}

// The skin's hue offset from its reference under white balance `m`: the median over the coloured
// skin colours, wrapped into [-180, 180); 0 when none is coloured.
double skinHueOffset(const std::vector<Vec3>& skin, const Mat3& m, std::vector<double>& offsets) {
    offsets.clear();
    for (const Vec3& c : skin) {
        const qls::float3 lab = oklabOf(times(m, c));
        // Hue is ill-defined near zero chroma, so colours below 0.015 give no vote.
        if (chromaOf(lab) < 0.015) continue;
        const double o = hueOf(lab) - kSkinHue;
        // Wraps into [−180, 180): 200 becomes −160 and −190 becomes 170.
        offsets.push_back(o - 360.0 * std::floor((o + 180.0) / 360.0));
    }
    return offsets.empty() ? 0.0 : median(offsets);
}

// The HSL channel of a hue: the nearer of the two centres around it.
int hslChannelOf(double hue) {
    // Hues below the first centre move up by 360 so they fall into the last segment, which runs
    // from the last centre to the first plus 360.
    if (hue < double(qls::kHslCenters[0])) hue += 360.0;
    for (int i = 0; i < 8; ++i) {
        const double start = qls::kHslCenters[i];
        const double end = i < 7 ? double(qls::kHslCenters[i + 1]) : double(qls::kHslCenters[0]) + 360.0;
        // A hue at least halfway to the next centre goes to the next channel; (i + 1) % 8 sends
        // the upper half of the last segment to channel 0.
        if (hue >= start && hue < end) return (hue - start) / (end - start) >= 0.5 ? (i + 1) % 8 : i;
    }
    return 0; // not reached for hues in [0, 360)
}

} // namespace

// Each public entry point builds its own table; solveAuto shares one table across all its
// searches.
IlluminantEstimate estimateIlluminant(const AutoFrame& frame) {
    WhiteBalanceTable wb;
    return estimateIlluminant(frame, wb);
}

WhiteBalanceSolution solveWhiteBalance(const std::array<double, 3>& colour) {
    WhiteBalanceTable wb;
    return solveWhiteBalance(colour, wb);
}

AutoResult solveAuto(const AutoFrames& all) {
    AutoResult result;
    // Empty frames are dropped here, so F, the medians and the half-of-frames rules below count
    // only frames with samples.
    std::vector<const AutoFrame*> frames;
    for (const AutoFrame& frame : all)
        if (!frame.empty()) frames.push_back(&frame);
    const std::size_t F = frames.size();
    if (F == 0) return result;
    WhiteBalanceTable wb;

    // 1-2. Grey per frame and the neutral share.
    std::vector<Vec3> greys;
    std::vector<double> shares;
    for (const AutoFrame* frame : frames) {
        const IlluminantEstimate estimate = estimateIlluminant(*frame, wb);
        if (estimate.grey) greys.push_back(*estimate.grey);
        shares.push_back(estimate.share);
    }
    // Frames without a grey still contribute their share, so this median is over all F frames.
    result.neutralShare = median(shares);

    // 3. Scene white balance: four fifths of the neutralising sliders.
    Mat3 m = colorscience::identity();
    // White balance needs a grey from at least half the frames: 3 frames need 2, and 4 also need
    // 2. Otherwise temperature and tint stay empty and m stays the identity.
    if (2 * greys.size() >= F) {
        Vec3 illuminant{};
        std::vector<double> values;
        // The illuminant is the median of each channel, taken separately.
        for (std::size_t c = 0; c < 3; ++c) {
            values.clear();
            for (const Vec3& g : greys)
                values.push_back(g[c]);
            illuminant[c] = median(values);
        }
        const WhiteBalanceSolution full = solveWhiteBalance(illuminant, wb);
        // Only 80% of the neutralising correction is proposed: full sliders (−40, 12) give (−32,
        // 10), since 9.6 rounds to 10.
        result.temperature = nint(0.8 * full.temperature);
        result.tint = nint(0.8 * full.tint);
        m = wb(*result.temperature, *result.tint);
    }

    // 4. Skin tint: the fewer neutral colours the scene has, the more the skin decides.
    std::vector<Vec3> skin;
    for (const AutoFrame* frame : frames)
        for (const AutoSample& s : *frame)
            if (s.skin >= kSkin) skin.push_back(rgbOf(s));
    // Skin decides the tint only with at least 200 skin samples across all frames together.
    if (skin.size() >= 200) {
        const int T0 = result.temperature.value_or(0);
        const int t0 = result.tint.value_or(0);
        std::vector<double> offsets;
        // Measured under the scene white balance when one was found, otherwise under zero sliders.
        const double h0 = skinHueOffset(skin, wb(T0, t0), offsets);
        result.skinHueOff = std::abs(h0) > kSkinHueTolerance;
        int steps = 0;
        if (result.skinHueOff) {
            const int d = h0 > 0.0 ? 1 : -1;
            // Steps the tint one unit at a time in the direction of the offset's sign, for at most
            // 25 tries and never past ±100. Afterwards steps is the last tried tint minus t0: a
            // match on the first try leaves ±1, and no match leaves ±25 or wherever the slider
            // limit stopped it.
            while (std::abs(steps) <= 24 && std::abs(t0 + d + steps) <= 100) {
                const double h = skinHueOffset(skin, wb(T0, t0 + d + steps), offsets);
                steps += d;
                if (std::abs(h) <= kSkinHueTolerance) break;
            }
        }
        // Weight of skin against the grey: 1 when the tint came from skin alone or the neutral
        // share is 0.03 or less, 0 at 0.1 or more, and 0.5 at 0.065.
        const double w = result.tint ? std::clamp((0.1 - result.neutralShare) / 0.07, 0.0, 1.0) : 1.0;
        // Even with a trusted grey, an offset over 14° keeps half the skin's steps, capped at ±10.
        const double half = std::abs(h0) > 14.0 ? std::clamp(steps * 0.5, -10.0, 10.0) : 0.0;
        // Example: steps 8, |h0| 16 and w 0.5 give half 4 and delta nint(0.5 · 4 + 0.5 · 8) = 6.
        const std::int32_t delta = nint((1.0 - w) * half + w * steps);
        if (delta != 0) {
            result.tint = t0 + delta;
            result.tintBySkin = true;
            m = wb(T0, *result.tint);
        }
    }
    // Variants run along tint when skin moved the tint or its hue was off, and along temperature
    // otherwise.
    result.variantAxis = result.tintBySkin || result.skinHueOff ? 1 : 0;

    // 5. Exposure, by the face when one is seen in at least half the frames.
    std::vector<double> frameMedians, faceLightness, lightness;
    for (const AutoFrame* frame : frames) {
        lightness.clear();
        double skinSum = 0;
        std::size_t skinCount = 0;
        for (const AutoSample& s : *frame) {
            // Oklab lightness after white balance, before any exposure; the lightness vector is
            // reused from frame to frame.
            const double l = oklabOf(times(m, rgbOf(s))).x;
            lightness.push_back(l);
            if (s.skin >= kSkin) {
                skinSum += l;
                ++skinCount;
            }
        }
        frameMedians.push_back(median(lightness));
        // A frame counts toward the face only with at least 50 skin samples.
        if (skinCount >= 50) faceLightness.push_back(skinSum / double(skinCount));
    }
    const double medianL = median(frameMedians);
    result.exposureByFace = 2 * faceLightness.size() >= F;
    double stops = 0;
    if (medianL > 0.0) {
        // Oklab lightness follows roughly the cube root of luminance, so 3 · log2 of a lightness
        // ratio is stops. A median of 0.25 gives 3 · log2(1.4) ≈ 1.46 stops, and medians in [0.35,
        // 0.6] need none.
        if (medianL < 0.35)
            stops = 3.0 * std::log2(0.35 / medianL);
        else if (medianL > 0.6)
            stops = 3.0 * std::log2(0.6 / medianL);
    }
    // A face outside [0.35, 0.8] sets the exposure alone. A face inside that range keeps the
    // scene's value, clamped so the face stays within it.
    if (result.exposureByFace) {
        const double faceL = median(faceLightness);
        if (faceL < 0.35)
            stops = faceL <= 0.0 ? 0.0 : 3.0 * std::log2(0.35 / faceL);
        else if (faceL > 0.8)
            stops = 3.0 * std::log2(0.8 / faceL);
        else
            stops = std::clamp(stops, 3.0 * std::log2(0.35 / faceL), 3.0 * std::log2(0.8 / faceL));
    }
    stops = std::clamp(stops, -1.5, 1.5);
    if (stops > 0.0) {
        // Brighter only while at most 1% of the samples would clip.
        std::vector<double> clipped;
        // Backs off 0.05 stops at a time while the median frame would have more than 1% of samples
        // above luminance 0.98, stopping at zero. It only ever reduces a brightening.
        for (;;) {
            const double gain = std::exp2(stops);
            clipped.clear();
            for (const AutoFrame* frame : frames) {
                std::size_t over = 0;
                for (const AutoSample& s : *frame)
                    if (luminance(scaled(times(m, rgbOf(s)), gain)) > 0.98) ++over;
                clipped.push_back(double(over) / double(frame->size()));
            }
            if (!(median(clipped) > 0.01)) break;
            stops -= 0.05;
            if (stops <= 0.0) {
                stops = 0.0;
                break;
            }
        }
    }
    result.exposureStops = stops;
    // The slider is 50 units per stop, and the gain reads it back as 2 · value / 100 stops, so
    // 1.46 stops give 73. Later statistics use this rounded gain.
    result.exposure = nint(stops * 50.0);
    const double gain = std::exp2(2.0 * *result.exposure / 100.0);

    // 6-7. Tone and the saturation of over-saturated channels, from the corrected colours.
    std::vector<double> clippedShares, p1s, p5s, p10s, p95s;
    std::array<std::vector<double>, 8> channelShares, channelP95s;
    std::array<std::vector<double>, 8> relative;
    for (const AutoFrame* frame : frames) {
        lightness.clear();
        for (auto& r : relative)
            r.clear();
        std::size_t clippedCount = 0;
        for (const AutoSample& s : *frame) {
            const Vec3 c = scaled(times(m, rgbOf(s)), gain);
            const qls::float3 lab = oklabOf(c);
            lightness.push_back(lab.x);
            // Clipping counts every sample, skin included; only the saturation figures below skip
            // skin and colours under 0.12 chroma.
            if (luminance(c) > 0.98) ++clippedCount;
            if (s.skin >= kNotSkin) continue;
            const double chroma = chromaOf(lab);
            if (chroma < 0.12) continue;
            const double hue = hueOf(lab);
            double r = 1.0;
            // r is the chroma as a fraction of the boundary chroma that
            // qls::oklabGamutIntersection gives for this hue and lightness. It stays 1 when the
            // lightness is outside (0, 1) or no positive boundary is returned.
            if (lab.x > 0.0f && lab.x < 1.0f) {
                const double radians = hue * (std::numbers::pi / 180.0);
                const float cmax = qls::oklabGamutIntersection(float(std::cos(radians)),
                                                               float(std::sin(radians)), lab.x, 1.0f, lab.x);
                if (cmax > 0.0f) r = chroma / double(cmax);
            }
            relative[std::size_t(hslChannelOf(hue))].push_back(r);
        }
        const double n = double(frame->size());
        clippedShares.push_back(double(clippedCount) / n);
        p1s.push_back(percentile(lightness, 0.01));
        p5s.push_back(percentile(lightness, 0.05));
        p10s.push_back(percentile(lightness, 0.1));
        p95s.push_back(percentile(lightness, 0.95));
        for (std::size_t k = 0; k < 8; ++k) {
            // Shares are over all of the frame's samples, and an empty channel records 0 as its
            // 95th percentile.
            channelShares[k].push_back(double(relative[k].size()) / n);
            channelP95s[k].push_back(relative[k].empty() ? 0.0 : percentile(relative[k], 0.95));
        }
    }
    const double clipped = median(clippedShares);
    const double P1 = median(p1s), P5 = median(p5s), P10 = median(p10s), P95 = median(p95s);
    // Highlights: 20 points for each 1% clipped above 1%, capped at 50, so a median of 2% gives
    // −20.
    if (clipped > 0.01) result.highlights = -nint(std::min((clipped - 0.01) * 2000.0, 50.0));
    // Shadows rise when the 5th percentile is below 0.05 and the darks are not flat (P10 − P1 over
    // 0.01). P5 0.02 gives 18, capped at 30.
    if (P5 < 0.05 && P10 - P1 > 0.01) result.shadows = nint(std::min((0.05 - P5) * 600.0, 30.0));
    // Contrast rises when the 5–95 span is under 0.5: a span of 0.4 gives 10, capped at 25.
    if (P95 - P5 < 0.5) result.contrast = nint(std::min((0.5 - (P95 - P5)) * 100.0, 25.0));
    for (std::size_t k = 0; k < 8; ++k) {
        const double shareMed = median(channelShares[k]);
        const double p95Med = median(channelP95s[k]);
        // A channel is muted when it holds at least 2% of samples and its 95th percentile passes
        // 85% of the gamut: 0.925 gives −20, and 1.0 or more gives −40.
        if (shareMed >= 0.02 && p95Med > 0.85)
            result.hslSaturation[k] = -nint(std::min((p95Med - 0.85) / 0.15 * 40.0, 40.0));
    }
    return result;
}

} // namespace qlet::analysis

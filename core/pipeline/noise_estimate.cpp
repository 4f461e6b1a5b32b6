#include "core/pipeline/noise_estimate.h"

#include <algorithm>

namespace qlet::pipeline {

namespace {

constexpr float kTemporalReset = 3.0f / 255.0f;
constexpr float kSpatialReset = 0.05f;
// Updates after the twentieth move a value by this share of the difference.
constexpr float kSlowestWeight = 0.05f;
// A bin with fewer counts in a frame says too little about its noise.
constexpr std::uint32_t kLeastCounts = 256;

struct HistogramRule {
    int histogram;
    double scale;  // buckets per unit
    double factor; // sigma over the 25th percentile of the histogram's quantity, for Gaussian noise
};
constexpr HistogramRule kRules[] = {
    {qls::kTemporalLuma, 1020.0, 1.0 / 0.7165634856},
    {qls::kTemporalChroma, 1020.0, 1.0 / 0.7403797275},
    {qls::kSpatialLuma, 4080.0, 1.0 / 0.338},
    {qls::kSpatialChroma, 4080.0, 1.0 / 0.505},
};

} // namespace

void NoiseEstimate::reset() {
    temporalLuma.fill(kTemporalReset);
    temporalChroma.fill(kTemporalReset);
    spatialLuma.fill(kSpatialReset);
    spatialChroma.fill(kSpatialReset);
    count = 0;
}

void NoiseEstimate::update(std::span<const std::uint32_t> counts) {
    const float weight = std::max(1.0f / float(count + 1), kSlowestWeight);
    ++count;
    if (counts.size() < std::size_t(qls::kDenoiseStatsSize)) return;
    Table* tables[] = {&temporalLuma, &temporalChroma, &spatialLuma, &spatialChroma};
    for (const HistogramRule& rule : kRules) {
        Table& table = *tables[rule.histogram];
        for (int bin = 0; bin < qls::kDenoiseBins; ++bin) {
            const std::uint32_t* c = counts.data() + qls::denoiseStatsIndex(rule.histogram, bin, 0);
            double total = 0;
            for (int e = 0; e < qls::kDenoiseHistogram; ++e)
                total += c[e];
            if (total < kLeastCounts) continue;
            // The 25th percentile: moving texture only adds to the upper tail.
            const double target = total / 4.0;
            double cumulative = 0;
            double position = 0;
            for (int e = 0; e < qls::kDenoiseHistogram; ++e) {
                if (cumulative + c[e] >= target) {
                    position = e + (target - cumulative) / std::max<double>(c[e], 1.0);
                    break;
                }
                cumulative += c[e];
            }
            const float estimate = float(rule.factor * position / rule.scale);
            float& value = table[std::size_t(bin)];
            value = std::clamp(value + weight * (estimate - value), kMinSigma, kMaxSigma);
        }
    }
}

qls::DenoiseUniforms NoiseEstimate::uniforms(float strength, bool resetFrame) const {
    // NaN counts as no strength.
    const float n = strength > 0.0f ? std::min(strength, 100.0f) / 100.0f : 0.0f;
    qls::DenoiseUniforms u{};
    u.keepMax = 0.85f * n;
    u.bilateralMix = n;
    u.padding = 0.0f;
    u.reset = resetFrame ? 1u : 0u;
    for (int b = 0; b < qls::kDenoiseBins; ++b) {
        u.sigmaLuma[b] = sigmaLuma(b);
        u.sigmaChroma[b] = sigmaChroma(b);
    }
    return u;
}

float NoiseEstimate::sigmaLuma(int bin) const {
    return std::min(temporalLuma[std::size_t(bin)], 1.04f * spatialLuma[std::size_t(bin)]);
}
float NoiseEstimate::sigmaChroma(int bin) const {
    return std::min(temporalChroma[std::size_t(bin)], 1.04f * spatialChroma[std::size_t(bin)]);
}

} // namespace qlet::pipeline

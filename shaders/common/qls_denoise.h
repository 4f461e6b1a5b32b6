// Temporal noise reduction: the parameter block shared with the kernels, the statistics layout and
// the per-pixel rules of how much of the previous result a pixel keeps. All values are normalised
// camera codes (0..1, video range not expanded); sigmas are in the same units.
#ifndef QLS_DENOISE_H
#define QLS_DENOISE_H

#include "qls_compat.h"

namespace qls {

QLS_CONST int kDenoiseBins = 8;       // brightness bins
QLS_CONST int kDenoiseHistogram = 64; // buckets per bin
QLS_CONST int kDenoiseStatsSize = 4 * kDenoiseBins * kDenoiseHistogram;
// Histograms of the statistics buffer.
QLS_CONST int kTemporalLuma = 0;
QLS_CONST int kTemporalChroma = 1;
QLS_CONST int kSpatialLuma = 2;
QLS_CONST int kSpatialChroma = 3;

// Buffer index 0 of the three denoise kernels, 80 bytes.
struct DenoiseUniforms {
    float keepMax;      // largest share of the previous result
    float bilateralMix; // how much of the chroma blur is used
    float padding;
    uint reset;                      // 1: no previous result, the frame is taken unchanged
    float sigmaLuma[kDenoiseBins];   // luma noise sigma per brightness bin
    float sigmaChroma[kDenoiseBins]; // chroma noise sigma per brightness bin
};
static_assert(sizeof(DenoiseUniforms) == 80, "DenoiseUniforms is an 80-byte block");

QLS_FN int denoiseStatsIndex(int histogram, int bin, int bucket) {
    return (histogram * kDenoiseBins + bin) * kDenoiseHistogram + bucket;
}
// Quarter-code buckets of the mean absolute frame difference.
QLS_FN int denoiseBucket(float d) { return int(clamp(d * 1020.0f, 0.0f, 63.0f)); }
// 1/16-code buckets of a pixel's distance from its neighbours' mean.
QLS_FN int denoiseSpatialBucket(float d) { return int(clamp(d * 4080.0f, 0.0f, 63.0f)); }
QLS_FN int denoiseBin(float v) { return int(clamp(v * 8.0f, 0.0f, 7.0f)); }

// A threadgroup first counts in its own counters, the plane's two histograms: temporal at 0..511,
// spatial at 512..1023; then each non-zero counter goes to the statistics buffer with one atomic add.
QLS_CONST int kLocalHistogram = kDenoiseBins * kDenoiseHistogram;
QLS_CONST int kLocalCounters = 2 * kLocalHistogram;
// The local counter of a pixel's mean absolute frame difference, and of its distance from its
// neighbours' mean.
QLS_FN int denoiseTemporalCounter(int bin, float meanAbsDifference) {
    return bin * kDenoiseHistogram + denoiseBucket(meanAbsDifference);
}
QLS_FN int denoiseSpatialCounter(int bin, float spread) {
    return kLocalHistogram + bin * kDenoiseHistogram + denoiseSpatialBucket(spread);
}
// Where a local counter goes in the statistics buffer, for a plane whose histograms are `temporal`
// and `spatial`.
QLS_FN int denoiseStatsIndexOfCounter(int counter, int temporal, int spatial) {
    int histogram = counter < kLocalHistogram ? temporal : spatial;
    return denoiseStatsIndex(histogram, 0, 0) + counter % kLocalHistogram;
}

// A spatial Gaussian of sigma 1.5 pixels at offsets 0, 1 and 2.
QLS_CONST_ARRAY(float, kBilateralSpatial, 3, 1.0f, 0.80073740f, 0.41111229f);

} // namespace qls

#endif

#if defined(QLS_DENOISE_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_DENOISE_FN_H
#undef QLS_DENOISE_FN_H
#else
#define QLS_DENOISE_FN_H
#endif

#include "qls_lanes.h"

QLS_BEGIN

// 0 while the differences over a 5x5 neighbourhood look like noise, 1 when they cannot be: the mean
// catches a shift of brightness, the mean magnitude texture that moves while its average stays. Over
// 25 samples the mean of noise spreads by sigma / 5 and its magnitude is 0.8 sigma, far below both.
QLS_FN real denoiseMotion(real meanDifference, real meanAbsDifference, real sigma) {
    real shift = smoothstep(0.6f, 1.2f, abs(meanDifference) / sigma);
    real change = smoothstep(1.35f, 1.8f, meanAbsDifference / (0.8f * sigma));
    return max(shift, change);
}

QLS_FN real denoiseKeep(real motion, float keepMax) { return keepMax * (1.0f - motion); }

// The pixel now, moved towards the previous result by the share it keeps.
QLS_FN real denoiseTemporal(real now, real before, real keep) { return now + (before - now) * keep; }

// How far a pixel stands from the mean of its 8 neighbours, given their sum.
QLS_FN real denoiseSpread(real here, real around) { return abs(here - around / 8.0f); }

// Chroma's motion: the larger of its own (the mean differences of Cb and Cr, their mean magnitude)
// and that of the luma block under it, since colour moves with brightness.
QLS_FN real chromaMotion(real meanR, real meanG, real meanAbs, real sigmaChroma, real lumaMean,
                         real lumaMeanAbs, real sigmaLuma) {
    return max(denoiseMotion(max(abs(meanR), abs(meanG)), meanAbs, sigmaChroma),
               denoiseMotion(lumaMean, lumaMeanAbs, sigmaLuma));
}

// The chroma blur's weight of a neighbour at (dx, dy) whose colour differs by `difference`.
QLS_FN real bilateralWeight(int dx, int dy, real2 difference, real sigma) {
    real range = 2.0f * sigma;
    return kBilateralSpatial[dx < 0 ? -dx : dx] * kBilateralSpatial[dy < 0 ? -dy : dy] *
           exp2(-dot(difference, difference) / (2.0f * range * range) * 1.44269504f);
}

// The chroma blur's result: the centre moved by `amount` towards the weighted mean sum / weights.
QLS_FN real2 bilateralResult(real2 centre, real2 sum, real weights, float amount) {
    return centre + (sum / weights - centre) * amount;
}

QLS_END

#endif

/*
 * Turns the frame-relative radius uniforms into Gaussian sigmas in quarter-size working pixels,
 * and builds the normalised one-sided tap weights the blur passes read.
 */
#include "core/pipeline/glow.h"

#include <algorithm>
#include <cmath>

namespace qlet::pipeline {

namespace {

// A radius uniform (share of the width) in quarter-size pixels.
float quarterPixels(float share, int width) { return share * float(width) * 0.25f; }

} // namespace

GlowSigmas glowSigmas(const qls::PipelineUniforms& u, int width) {
    // Bloom radius 0.02 on a frame 1920 wide gives 0.02 × 1920 × 0.25 = 9.6 quarter pixels.
    return {quarterPixels(u.bloomRadius, width), quarterPixels(kNarrowHalation, width),
            quarterPixels(u.halationRadius, width)};
}

float protectionSigma(const qls::PipelineUniforms& u, int width) {
    return quarterPixels(u.protectionRadius, width);
}
float cleanSigma(const qls::PipelineUniforms& u, int width) { return quarterPixels(u.cleanRadius, width); }
float recoverySigma(const qls::PipelineUniforms& u, int width) {
    return quarterPixels(u.recoveryRadius, width);
}
float detailSigma(const qls::PipelineUniforms& u, int width) { return quarterPixels(u.detailRadius, width); }

BlurWeights gaussianWeights(float sigma) {
    BlurWeights b;
    // NaN falls to the smallest blur.
    const float s = sigma > 0.3f ? sigma : 0.3f;
    // Taps reach three sigmas: sigma 2 gives radius 6, and t = i / s feeds exp(-t²/2). Dividing by
    // centre plus twice the side taps makes the whole kernel sum to 1.
    b.radius = std::clamp(int(std::ceil(3.0f * s)), 1, kMaxBlurRadius);
    float sum = 0.0f;
    for (int i = 0; i <= b.radius; ++i) {
        const float t = float(i) / s;
        b.weights[std::size_t(i)] = std::exp(-0.5f * t * t);
        sum += i == 0 ? b.weights[0] : 2.0f * b.weights[std::size_t(i)];
    }
    for (int i = 0; i <= b.radius; ++i)
        b.weights[std::size_t(i)] /= sum;
    return b;
}

} // namespace qlet::pipeline

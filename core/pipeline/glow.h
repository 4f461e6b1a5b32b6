// Sizes, sigmas and blur weights of the glow passes and the side fields. Sigmas are in pixels of the
// quarter-size working images; the radius uniforms are shares of the frame's width.
#ifndef QLET_CORE_PIPELINE_GLOW_H
#define QLET_CORE_PIPELINE_GLOW_H

#include "qls_glow.h"
#include "qls_pipeline.h"

#include <array>

namespace qlet::pipeline {

// How many frame pixels one working pixel covers along each side: the kernels' own number.
using qls::kGlowScale;
// Sigma of the narrow halation layer as a share of the frame's width: six pixels of a frame 1920 wide.
inline constexpr float kNarrowHalation = 0.003125f;
// The widest blur: taps on each side. Inline bytes of a dispatch carry at most 4096 bytes; a sigma
// of 85 quarter pixels (bloom on a frame wider than 8000 pixels) is where the cap starts to cut.
inline constexpr int kMaxBlurRadius = 255;

// n / 4 rounded up.
inline int glowSize(int n) { return (n + kGlowScale - 1) / kGlowScale; }

struct GlowSigmas {
    float bloom;
    float narrowHalation;
    float wideHalation;
};
GlowSigmas glowSigmas(const qls::PipelineUniforms& uniforms, int width);

float protectionSigma(const qls::PipelineUniforms& uniforms, int width);
float cleanSigma(const qls::PipelineUniforms& uniforms, int width);
float recoverySigma(const qls::PipelineUniforms& uniforms, int width);
float detailSigma(const qls::PipelineUniforms& uniforms, int width);

// A normalised symmetric Gaussian: weights[0] is the centre tap, weights[1..radius] each side's taps,
// and weights[0] + 2 (weights[1] + ... + weights[radius]) is 1. Fixed storage, so a frame makes
// none.
struct BlurWeights {
    int radius = 0;
    std::array<float, kMaxBlurRadius + 1> weights{};
};
BlurWeights gaussianWeights(float sigma);

} // namespace qlet::pipeline

#endif

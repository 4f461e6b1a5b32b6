// The noise level of the camera per brightness, measured from the frames themselves: the denoise
// kernels count histograms of frame differences, and the estimate turns them into the sigmas of
// the next frames.
#ifndef QLET_CORE_PIPELINE_NOISE_ESTIMATE_H
#define QLET_CORE_PIPELINE_NOISE_ESTIMATE_H

#include "qls_denoise.h"

#include <array>
#include <cstdint>
#include <span>

namespace qlet::pipeline {

inline constexpr float kMinSigma = 0.5f / 255.0f;
inline constexpr float kMaxSigma = 0.05f;

class NoiseEstimate {
public:
    using Table = std::array<float, qls::kDenoiseBins>;

    NoiseEstimate() { reset(); }

    void reset();
    // One frame's counts (qls::kDenoiseStatsSize of them); fewer are ignored.
    void update(std::span<const std::uint32_t> counts);
    // The kernels' parameter block for a strength 0..100 (clamped).
    qls::DenoiseUniforms uniforms(float strength, bool reset) const;

    // The temporal estimate, capped by the spatial one, which is blind to motion.
    float sigmaLuma(int bin) const;
    float sigmaChroma(int bin) const;

    Table temporalLuma{};
    Table temporalChroma{};
    Table spatialLuma{};
    Table spatialChroma{};
    int count = 0;
};

} // namespace qlet::pipeline

#endif

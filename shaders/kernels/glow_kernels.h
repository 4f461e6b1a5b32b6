// The kernels of the glow passes, the side fields and temporal noise reduction: prefilters that fold
// the frame into quarter-size working images, the separable Gaussian blur that spreads them, and the
// three denoise kernels over the camera's Y'CbCr planes. Their names join the frame kernels' table.
#ifndef QLET_SHADERS_KERNELS_GLOW_KERNELS_H
#define QLET_SHADERS_KERNELS_GLOW_KERNELS_H

#include "platform/gpu/kernel.h"

#include <cstdint>
#include <span>

namespace qlet::kernels {

// glowBlur's parameter block (buffer 1), 12 bytes; buffer 0 carries radius + 1 weights, the centre
// tap first.
struct BlurParams {
    std::int32_t radius;     // taps on each side
    std::int32_t horizontal; // 1: along x, 0: along y
    std::int32_t average;    // 1: write the mean of the blur and texture 2
};
static_assert(sizeof(BlurParams) == 12, "BlurParams is a 12-byte block");

// One row of chroma noise reduction (see denoiseChroma): its inputs, n pixels, and its outputs.
struct ChromaDenoiseRow {
    const float* sumR;      // column sums of the 5x5 Cb differences, n + 4 of them
    const float* sumG;      // of the Cr differences
    const float* magnitude; // of the mean absolute differences
    const float* lumaSum;   // column sums of the 4x4 luma differences, 2n + 2, from luma texel 2x - 1
    const float* lumaMagnitude;
    const float* lumaBlock; // column sums of the previous luma of the pixel's own two rows
    const float* nowR[3];   // the rows above, at and below, each with two texels of margin
    const float* nowG[3];
    const float* beforeR; // the row at, before, with two texels of margin
    const float* beforeG;
    const float* sigmaLuma;
    const float* sigmaChroma;
    float keepMax;
    int n;
    float* outR;
    float* outG;
    std::int32_t* temporal; // the local counter the pixel adds to: temporal histogram
    std::int32_t* spatial;  // and spatial one
};

// The table entries of these kernels, for the frame kernels' table.
std::span<const tavrilo::gpu::KernelDescriptor> glowKernelTable();

// The reference of the kernels that have a lane form, one pixel per thread, as tile functions.
namespace scalar {
void glowPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void protectionPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void cleanPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void recoveryPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void skinPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void glowRecoveryPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void denoiseChromaBlur(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void denoiseLumaRow(const float* sums, const float* magnitudes, const float* const now[3],
                    const float* before, const float* sigmaTable, float keepMax, int n, float* out,
                    std::int32_t* temporal, std::int32_t* spatial);
void denoiseChromaRow(const ChromaDenoiseRow& r);
} // namespace scalar

namespace lanes {
void glowPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void protectionPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void cleanPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void recoveryPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void skinPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void glowRecoveryPrefilterCamera(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
void denoiseChromaBlur(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);

// One row of luma noise reduction: see denoiseLuma. sums and magnitudes are the column sums of the 5x5
// differences, n + 4 of them; now holds the rows above, at and below, before the row at, each with two
// texels of margin; sigmaTable the eight sigmas by brightness bin. temporal and spatial receive the
// local counter each pixel adds to.
void denoiseLumaRow(const float* sums, const float* magnitudes, const float* const now[3],
                    const float* before, const float* sigmaTable, float keepMax, int n, float* out,
                    std::int32_t* temporal, std::int32_t* spatial);
void denoiseChromaRow(const ChromaDenoiseRow& r);
// Column sums of `rows` rows of frame differences (now - before) and of their magnitudes, width
// columns; block, if not null, receives the sums of the previous rows 1 and 2.
void denoiseColumns(const float* const now[5], const float* const before[5], int rows, int width, float* sums,
                    float* magnitudes, float* block);
// The same over five rows of both chroma channels, the magnitude being the mean of the two.
void denoiseChromaColumns(const float* const nowR[5], const float* const nowG[5],
                          const float* const beforeR[5], const float* const beforeG[5], int width,
                          float* sumsR, float* sumsG, float* magnitudes);

// Row primitives in SIMD lanes, dispatched to the best instruction set the machine has.
// out[i] = w[0] * centre[i], then out[i] += w[k] * (left[k - 1][i] + right[k - 1][i]) for k = 1 ..
// radius, in that order.
void blurTaps(float* out, const float* centre, const float* const* left, const float* const* right,
              const float* w, int radius, std::size_t count);
// out[i] = (out[i] + other[i]) * 0.5.
void blurAverage(float* out, const float* other, std::size_t count);
} // namespace lanes

} // namespace qlet::kernels

#endif

// Runs of half-float codes to floats and back, for the row reads and writes of 16-bit float
// textures: in SIMD lanes on CPUs that have them, with the same bits as halfToFloat and floatToHalf
// for every value (subnormals, infinities and NaN included). Also the row reads of 32-bit float
// textures, whose texels are split into planes unchanged.
#ifndef TAVRILO_PLATFORM_GPU_HALF_ROWS_H
#define TAVRILO_PLATFORM_GPU_HALF_ROWS_H

#include <cstddef>
#include <cstdint>

namespace tavrilo::gpu {

void halvesToFloats(const std::uint16_t* codes, float* values, std::size_t count);
void floatsToHalves(const float* values, std::uint16_t* codes, std::size_t count);
// Texels of four interleaved halves to four planes of floats (a null plane is skipped), and back
// (every plane given).
void halfTexelsToPlanes(const std::uint16_t* codes, std::size_t texels, float* const planes[4]);
void planesToHalfTexels(const float* const planes[4], std::size_t texels, std::uint16_t* codes);
// Texels of two or four interleaved floats to planes (a null plane is skipped), moved as they are.
void floatTexelsToPlanes(const float* texels, int channels, std::size_t count, float* const planes[4]);

} // namespace tavrilo::gpu

#endif

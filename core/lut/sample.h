// Trilinear lookup of a 3D table on the CPU: the same answer the GPU gives when it fetches the
// table as a 3D texture with linear filtering at the texel centres of the grid points.
#pragma once

#include "core/lut/cube.h"
#include "qls_compat.h"

namespace qlet::lut {

// The table's value at an encoded RGB triple. Each channel is clamped to 0..1 (NaN reads as 0);
// the result is not clamped. A table of size 1 answers its only value everywhere; a table that
// holds fewer than size³ values, or none, cannot be looked up and returns `encoded` unchanged.
qls::float3 sample(const CubeLut &lut, qls::float3 encoded);

} // namespace qlet::lut

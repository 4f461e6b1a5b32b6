// Trilinear lookup of a 3D table on the CPU: the same answer the GPU gives when it fetches the
// table as a 3D texture with linear filtering at the texel centres of the grid points.
#pragma once

#include "core/lut/cube.h"
#include "qls_compat.h"
#include "qls_frame.h"

namespace qlet::lut {

// The table's value at an encoded RGB triple. Each channel is clamped to 0..1 (NaN reads as 0);
// the result is not clamped. A table of size 1 answers its only value everywhere; a table that
// holds fewer than size³ values, or none, cannot be looked up and returns `encoded` unchanged.
qls::float3 sample(const CubeLut& lut, qls::float3 encoded);

// True when `sample` can look the table up: a size of at least 1 and size³ values.
bool canSample(const CubeLut& lut);

// A camera pixel's code values (R'G'B' after the Y'CbCr conversion) to linear RGB, as the kernels
// decode it: through the input table when the frame has one (`inputLutSize` > 0) and a table is
// given, else by the frame's transfer function. `inputLut` may be null.
qls::float3 decodeCamera(qls::float3 encoded, const qls::CameraFrameParams& params, const CubeLut* inputLut);

} // namespace qlet::lut

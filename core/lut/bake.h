// Baking a whole look into a 3D table, as the style export writes it into a .cube file.
#pragma once

#include "core/lut/cube.h"
#include "core/style/style.h"

#include <cstdint>

namespace qlet::lut {

// The look's colour pipeline for one pixel at the middle of the frame, with no side fields, no
// person mask and no scene correction, sampled on a grid of `size` points per side of encoded
// RGB, then the style's output table (`lut`, may be null) at the style's LUT amount. Vignette,
// glow, detail, grain, makeup, the texture overlay and dithering are not part of a colour table.
// The result is untitled; sizes outside 1..65 give a table without values. A size-1 table holds
// the look's answer for black.
CubeLut bakeStyle(const style::Style& style, const CubeLut* lut, int32_t size);

} // namespace qlet::lut

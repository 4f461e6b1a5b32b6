// The CPU side of depth of field: the kernels' parameter block from the focus tracker's result.
#pragma once

#include "core/pipeline/plane.h"
#include "qls_dof.h"

#include <cstdint>

namespace qlet::pipeline {

// `aperture` is the "Диафрагма" setting 0..100; the radii scale with the frame width (1920 = 1).
qls::DofUniforms makeDofUniforms(const FocusTracker::Result& focus, std::int64_t aperture, int frameWidth);

} // namespace qlet::pipeline

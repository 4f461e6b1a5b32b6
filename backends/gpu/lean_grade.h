// Lean grade kernels. A driver that compiles on the processor (lavapipe) spends most of a start
// making the grade kernel's pipeline; compiled without the stages the look leaves off, the kernel's
// pipeline takes a fraction of the time. The macro QLS_LEAN_STAGES names the stage groups a variant
// of the grade kernel leaves out: each group's fields then read as the values that switch it off, so
// the compiler drops its code. A frame may use such a variant only when its own fields hold those
// values bit for bit: the same code with dead branches removed then gives the same bits as the full
// kernel.
#ifndef QLET_BACKENDS_GPU_LEAN_GRADE_H
#define QLET_BACKENDS_GPU_LEAN_GRADE_H

#include "qls_frame.h"
#include "qls_makeup.h"
#include "qls_pipeline.h"
#include "qls_texture.h"

#include <cstdint>
#include <string>

namespace qlet::gpu {

// The groups a frame graded with these blocks can do without.
std::uint32_t leanStagesOf(const qls::PipelineUniforms& uniforms, const qls::CameraFrameParams& params,
                           const qls::MakeupShape& makeup, const qls::TextureOverlay& overlay);

// The macro that compiles the grade kernel without `stages`.
std::string leanDefine(std::uint32_t stages);

// Whether a pipeline made without `leftOut` grades a frame that can do without `frameStages`.
constexpr bool leanFits(std::uint32_t leftOut, std::uint32_t frameStages) {
    return (leftOut & ~frameStages) == 0u;
}

} // namespace qlet::gpu

#endif

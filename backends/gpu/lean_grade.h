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

// The groups, as shaders/glsl/frame_kernels.comp numbers them (kLean*).
enum LeanStage : std::uint32_t {
    kLeanVignette = 1u << 0,  // vignetteAmount 0
    kLeanTone = 1u << 1,      // shadows, highlights, blacks 0
    kLeanGlow = 1u << 2,      // bloomAmount, halationAmount 0
    kLeanRecovery = 1u << 3,  // recoveryAmount 0
    kLeanClean = 1u << 4,     // cleanAmount 0
    kLeanSkin = 1u << 5,      // skinProtection, zonesActive, skinUndertone, skinEvenness 0
    kLeanHue = 1u << 6,       // density and the toning offsets 0, the HSL channels neutral
    kLeanDetail = 1u << 7,    // detailSharp, detailTexture 0
    kLeanGrain = 1u << 8,     // grainAmount 0
    kLeanLut = 1u << 9,       // lutAmount 0
    kLeanOverlay = 1u << 10,  // the texture overlay's amount 0
    kLeanMakeup = 1u << 11,   // every makeup strength 0
    kLeanInputLut = 1u << 12, // the frame's inputLutSize 0
    kLeanSkinMask = 1u << 13, // the frame's showSkinMask 0
    kLeanGrade = 1u << 14,    // kPipelineIdentity set: no stage of the grade runs
    kLeanAll = (1u << 15) - 1u,
};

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

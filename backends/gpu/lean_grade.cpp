/*
 * Works out which optional stage groups of the grade kernel a frame can skip, and turns that set
 * into a compile macro. leanStagesOf tests each group's uniform, camera, makeup and overlay fields
 * against the values that switch the group off, bit for bit, and ORs that group's bit into a mask.
 * leanDefine formats the mask as a QLS_LEAN_STAGES definition.
 */
#include "backends/gpu/lean_grade.h"

#include <bit>
#include <initializer_list>

namespace qlet::gpu {

namespace {

// Bit for bit: a negative zero or a NaN is not the value the lean kernel reads.
bool all(std::initializer_list<float> values, float is) {
    // Bit patterns are compared, not values: -0.0f fails against 0.0f although == would pass it,
    // and a NaN never matches.
    for (float v : values)
        if (std::bit_cast<std::uint32_t>(v) != std::bit_cast<std::uint32_t>(is)) return false;
    return true;
}

bool all(std::initializer_list<qls::float4> values, float is) {
    for (const qls::float4& v : values)
        if (!all({v.x, v.y, v.z, v.w}, is)) return false;
    return true;
}

} // namespace

std::uint32_t leanStagesOf(const qls::PipelineUniforms& u, const qls::CameraFrameParams& params,
                           const qls::MakeupShape& makeup, const qls::TextureOverlay& overlay) {
    std::uint32_t stages = 0;
    // A bit is set only when its group is off, so a result of 0 means no group can be left out.
    const auto group = [&](std::uint32_t bit, bool off) {
        if (off) stages |= bit;
    };
    group(qls::kLeanVignette, all({u.vignetteAmount}, 0.0f));
    group(qls::kLeanTone, all({u.shadows, u.highlights, u.blacks}, 0.0f));
    group(qls::kLeanGlow, all({u.bloomAmount, u.halationAmount}, 0.0f));
    group(qls::kLeanRecovery, all({u.recoveryAmount}, 0.0f));
    group(qls::kLeanClean, all({u.cleanAmount}, 0.0f));
    group(qls::kLeanSkin, all({u.skinProtection, u.zonesActive, u.skinUndertone, u.skinEvenness}, 0.0f));
    // The hue group is off only when the saturation multipliers hold 1 and every other listed
    // field holds 0.
    group(qls::kLeanHue,
          all({u.density, u.toningShadows.x, u.toningShadows.y, u.toningHighlights.x, u.toningHighlights.y},
              0.0f) &&
              all({u.hslHue[0], u.hslHue[1], u.hslLightness[0], u.hslLightness[1]}, 0.0f) &&
              all({u.hslSaturation[0], u.hslSaturation[1]}, 1.0f));
    group(qls::kLeanDetail, all({u.detailSharp, u.detailTexture}, 0.0f));
    group(qls::kLeanGrain, all({u.grainAmount}, 0.0f));
    group(qls::kLeanLut, all({u.lutAmount}, 0.0f));
    group(qls::kLeanOverlay, all({overlay.amount}, 0.0f));
    group(qls::kLeanMakeup, all({makeup.lipsColor.w, makeup.blushColor.w, makeup.browStrength,
                                 makeup.linerStrength, makeup.lashStrength, makeup.contourStrength},
                                0.0f));
    group(qls::kLeanInputLut, all({params.inputLutSize}, 0.0f));
    // This field is tested as an integer against zero, not bitwise.
    group(qls::kLeanSkinMask, params.showSkinMask == 0);
    group(qls::kLeanGrade, (u.flags & qls::kPipelineIdentity) != 0);
    return stages;
}

// For example, stages 5 gives "QLS_LEAN_STAGES=5u"; the u suffix makes the literal unsigned.
std::string leanDefine(std::uint32_t stages) { return "QLS_LEAN_STAGES=" + std::to_string(stages) + "u"; }

} // namespace qlet::gpu
